# Prints a field of a preset of CMakePresets.json as CMake takes it,
# through the presets it inherits, for the scripts and tools that read a
# build's output or run its tests outside the presets:
#   cmake -DPRESET=NAME [-DKIND=LIST] [-DFIELD=FIELD] -P cmake/preset.cmake
# LIST is the file's list of presets, configurePresets unless given, and
# FIELD, binaryDir unless given, a string, printed with ${sourceDir} in
# place, or a map such as environment, printed NAME=VALUE a line.  A field
# that no preset gives prints nothing.  A preset takes a field it lacks
# from the presets it inherits, the earlier ones first, each with its own
# parents before the next; a map is the union of its own entries and
# theirs, taken in the same order, and an entry of null is left out.
# PRESETS names another file than the tree's, for the test.
# Included, it prints nothing and leaves the field in preset_found and
# preset_value, or preset_keys and preset_entry_KEY for a map.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT DEFINED PRESETS)
    set(PRESETS ${source_dir}/CMakePresets.json)
endif()
if(NOT DEFINED KIND)
    set(KIND configurePresets)
endif()
if(NOT DEFINED FIELD)
    set(FIELD binaryDir)
endif()
file(READ ${PRESETS} presets)
string(JSON count ERROR_VARIABLE none LENGTH "${presets}" ${KIND})
if(NOT none STREQUAL "NOTFOUND" OR count EQUAL 0)
    message(FATAL_ERROR "${PRESETS} has no ${KIND}")
endif()
math(EXPR last "${count} - 1")

# index_of(VAR NAME): VAR is the index of the preset NAME in the list.
function(index_of var name)
    foreach(i RANGE ${last})
        string(JSON this GET "${presets}" ${KIND} ${i} name)
        if(this STREQUAL name)
            set(${var} ${i} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${PRESETS} has no ${KIND} entry ${name}")
endfunction()

# lineage(VAR NAME): VAR is the indexes of NAME and of the presets it
# inherits, in the order in which a field is looked for.
function(lineage var name)
    index_of(i ${name})
    set(order ${i})
    string(JSON type ERROR_VARIABLE none TYPE "${presets}" ${KIND} ${i} inherits)
    if(none STREQUAL "NOTFOUND")
        if(type STREQUAL "STRING")
            string(JSON parent GET "${presets}" ${KIND} ${i} inherits)
            set(parents ${parent})
        else()
            set(parents "")
            string(JSON n LENGTH "${presets}" ${KIND} ${i} inherits)
            if(n GREATER 0)
                math(EXPR n "${n} - 1")
                foreach(j RANGE ${n})
                    string(JSON parent GET "${presets}" ${KIND} ${i} inherits ${j})
                    list(APPEND parents ${parent})
                endforeach()
            endif()
        endif()
        foreach(parent IN LISTS parents)
            lineage(more ${parent})
            list(APPEND order ${more})
        endforeach()
    endif()
    set(${var} ${order} PARENT_SCOPE)
endfunction()

# expanded(VAR TEXT): TEXT with ${sourceDir} in place; CMake's other
# macros are not read here, so a value that holds one is refused.
function(expanded var text)
    string(REPLACE "\${sourceDir}" "${source_dir}" text "${text}")
    if(text MATCHES "\\$[a-zA-Z]*{")
        message(FATAL_ERROR "${PRESETS}: ${FIELD} of ${PRESET} holds a "
                "macro other than \${sourceDir}: ${text}")
    endif()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

lineage(order ${PRESET})
set(preset_found FALSE)
set(preset_keys "")
foreach(i IN LISTS order)
    string(JSON type ERROR_VARIABLE none TYPE "${presets}" ${KIND} ${i} ${FIELD})
    if(NOT none STREQUAL "NOTFOUND")
        continue()
    elseif(type STREQUAL "OBJECT")
        set(preset_found TRUE)
        string(JSON n LENGTH "${presets}" ${KIND} ${i} ${FIELD})
        if(n EQUAL 0)
            continue()
        endif()
        math(EXPR n "${n} - 1")
        foreach(j RANGE ${n})
            string(JSON key MEMBER "${presets}" ${KIND} ${i} ${FIELD} ${j})
            if(DEFINED seen_${key})
                continue()
            endif()
            set(seen_${key} TRUE)
            string(JSON type TYPE "${presets}" ${KIND} ${i} ${FIELD} ${key})
            if(NOT type STREQUAL "NULL")
                string(JSON value GET "${presets}" ${KIND} ${i} ${FIELD} ${key})
                expanded(preset_entry_${key} "${value}")
                list(APPEND preset_keys ${key})
            endif()
        endforeach()
    elseif(type STREQUAL "STRING" AND NOT preset_found)
        string(JSON value GET "${presets}" ${KIND} ${i} ${FIELD})
        expanded(preset_value "${value}")
        set(preset_found TRUE)
        break()
    else()
        message(FATAL_ERROR "${PRESETS}: ${FIELD} of ${PRESET} is neither "
                "a string nor a map in every preset that gives it")
    endif()
endforeach()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND preset_found)
    if(DEFINED preset_value)
        set(lines "${preset_value}")
    else()
        set(lines "")
        foreach(key IN LISTS preset_keys)
            string(APPEND lines "${key}=${preset_entry_${key}}\n")
        endforeach()
        string(REGEX REPLACE "\n$" "" lines "${lines}")
    endif()
    # message() writes to standard error; this is the script's answer.
    if(NOT lines STREQUAL "")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
    endif()
endif()
