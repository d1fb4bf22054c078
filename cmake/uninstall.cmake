# Removes every file that an install listed in its manifest, then those of
# the project's own folders (OWN_DIRS, relative to the prefix, deepest
# first) that this leaves empty.
#   cmake -DMANIFEST=FILE -DOWN_DIRS=DIR;... -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist")
endif()

# One path a line, so that a prefix holding spaces stays whole.
file(STRINGS "${MANIFEST}" installed)
set(prefixes "")
foreach(path IN LISTS installed)
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
    # The prefix is what stands before one of the own folders.
    get_filename_component(dir "${path}" DIRECTORY)
    foreach(own IN LISTS OWN_DIRS)
        string(LENGTH "/${own}" own_length)
        string(LENGTH "${dir}" dir_length)
        if(dir_length GREATER own_length)
            math(EXPR cut "${dir_length} - ${own_length}")
            string(SUBSTRING "${dir}" ${cut} -1 tail)
            if(tail STREQUAL "/${own}")
                string(SUBSTRING "${dir}" 0 ${cut} prefix)
                list(APPEND prefixes "${prefix}")
            endif()
        endif()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES prefixes)
foreach(prefix IN LISTS prefixes)
    foreach(own IN LISTS OWN_DIRS)
        file(GLOB left "${prefix}/${own}/*")
        if(IS_DIRECTORY "${prefix}/${own}" AND NOT left)
            message(STATUS "Removing ${prefix}/${own}")
            file(REMOVE_RECURSE "${prefix}/${own}")
        endif()
    endforeach()
endforeach()
