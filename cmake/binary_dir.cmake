# Prints the build folder of a configure preset of CMakePresets.json, its
# home, for the scripts that read a build's output:
#   cmake -DPRESET=NAME -P cmake/binary_dir.cmake
# preset.cmake reads it, through the presets that it inherits.
cmake_minimum_required(VERSION 3.25)
set(KIND configurePresets)
set(FIELD binaryDir)
include(${CMAKE_CURRENT_LIST_DIR}/preset.cmake)
if(NOT preset_found OR preset_value STREQUAL "")
    message(FATAL_ERROR "the preset ${PRESET} names no binaryDir")
endif()
# message() writes to standard error; this is the script's answer.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${preset_value}")
