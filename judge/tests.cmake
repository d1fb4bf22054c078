# The judge's own tests in Python, a ctest for each judge/*_test.py but
# planted_test.py, which runs the whole judge and is CI's judge-planted
# step.  judge/CMakeLists.txt includes this.  They run with Debian's
# Python, whose packages script/install.sh gives it, with the root of the
# clone on PYTHONPATH for pylib/, and -B so that no __pycache__ is left in
# the tree.  A test's name holds a "-", which no stem of a judged source
# holds, so that the judge's own builds never take them for a source's.
if(NOT BUILD_TESTING)
    return()
endif()
# Debian's own Python, as script/dictionary.sh says why.
find_test_tool(JUDGE_PYTHON /usr/bin/python3 python3)
file(GLOB judge_tests CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/judge/*_test.py)
list(FILTER judge_tests EXCLUDE REGEX "/planted_test\\.py$")
# A glob that finds nothing would register no test and fail none.
if(NOT judge_tests)
    message(FATAL_ERROR "no judge/*_test.py to run")
endif()
foreach(test IN LISTS judge_tests)
    get_filename_component(module ${test} NAME_WE)
    string(REGEX REPLACE "_test$" "" module ${module})
    if(NOT JUDGE_PYTHON)
        add_skipped_test(judge-python.${module}
                         "/usr/bin/python3 was not found at configure")
        continue()
    endif()
    add_test(NAME judge-python.${module}
             COMMAND ${JUDGE_PYTHON} -B ${test})
    set_tests_properties(judge-python.${module} PROPERTIES
                         ENVIRONMENT PYTHONPATH=${PROJECT_SOURCE_DIR})
endforeach()
