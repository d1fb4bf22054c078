# Removes every file that an install listed in its manifest, then each
# folder that an install recorded as its own creation (RECORD), deepest
# first, once it is empty; a folder that was there before stays, even
# empty.
#   cmake -DMANIFEST=FILE -DRECORD=FILE -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist")
endif()

# One path a line, so that a prefix holding spaces stays whole.
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
endforeach()

if(EXISTS "${RECORD}")
    file(STRINGS "${RECORD}" folders)
    list(REMOVE_DUPLICATES folders)
    # A folder sorts after each of its parents, so in descending order
    # every folder comes before them.
    list(SORT folders ORDER DESCENDING)
    foreach(folder IN LISTS folders)
        # The pattern * takes names that start with a dot too.
        file(GLOB left LIST_DIRECTORIES true "${folder}/*")
        if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND NOT left)
            message(STATUS "Removing ${folder}")
            file(REMOVE_RECURSE "${folder}")
        endif()
    endforeach()
    file(REMOVE "${RECORD}")
endif()
