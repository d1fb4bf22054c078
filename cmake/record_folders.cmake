# Run first by an install: appends to RECORD each folder that the install
# is about to create, that is each of FOLDERS (relative to the prefix, or
# absolute) and each of their parents, up to the first that exists, so
# that the uninstall removes those and no folder that was there before.
set(created "")
foreach(folder IN LISTS FOLDERS)
    if(IS_ABSOLUTE "${folder}")
        set(path "$ENV{DESTDIR}${folder}")
    else()
        set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    while(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
        list(APPEND created "${path}")
        get_filename_component(path "${path}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
# One path a line, so that a prefix holding spaces stays whole; a record
# that an earlier install left keeps its folders.
foreach(path IN LISTS created)
    file(APPEND "${RECORD}" "${path}\n")
endforeach()
