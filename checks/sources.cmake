# Prints the project's own sources, one a line, from the top of the tree:
# those that the build of the programs compiles, which this configures with
# the example dictionary, and so the judge's runs too, and the headers of
# the tree that they include, as the compiler names them.  The static
# analysis and the coverage report read it, so that a source that the
# build takes in is theirs without being listed anywhere.
#   cmake -P checks/sources.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
execute_process(COMMAND ${CMAKE_COMMAND} --preset programs
                        -DSPELLER_DICTIONARIES=examples/sorted_words.cc
                WORKING_DIRECTORY ${source_dir}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the programs preset does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DPRESET=programs
                        -P ${source_dir}/cmake/binary_dir.cmake
                OUTPUT_VARIABLE build OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the programs preset has no build folder")
endif()
file(READ ${build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
if(count EQUAL 0)
    message(FATAL_ERROR "${build}/compile_commands.json compiles nothing")
endif()

set(files "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON folder GET "${commands}" ${i} directory)
    string(JSON command GET "${commands}" ${i} command)
    # The same compile without its object, naming the files it reads: the
    # source and every header but the system's.
    separate_arguments(arguments UNIX_COMMAND "${command}")
    list(FIND arguments -o output)
    if(output GREATER_EQUAL 0)
        list(REMOVE_AT arguments ${output})
        list(REMOVE_AT arguments ${output})
    endif()
    execute_process(COMMAND ${arguments} -MM
                    WORKING_DIRECTORY ${folder}
                    OUTPUT_VARIABLE rule RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot list what this compile reads: ${command}")
    endif()
    # "OBJECT: SOURCE HEADER...", continued over lines by backslashes.
    string(REPLACE "\\\n" " " rule "${rule}")
    string(REGEX REPLACE "^[^:]*:" "" rule "${rule}")
    separate_arguments(read UNIX_COMMAND "${rule}")
    foreach(path IN LISTS read)
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${folder} NORMALIZE)
        # What the build makes is not a source.
        cmake_path(IS_PREFIX build "${path}" NORMALIZE made)
        cmake_path(IS_PREFIX source_dir "${path}" NORMALIZE ours)
        if(ours AND NOT made)
            file(RELATIVE_PATH path ${source_dir} ${path})
            list(APPEND files ${path})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)
list(JOIN files "\n" files)
# message() writes to standard error; this is the script's answer.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${files}")
