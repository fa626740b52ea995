# The format check: every C++ file of the tree is as clang-format (with the .clang-format at the
# root) would write it.
#
#   cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<clang-format> -P code_format.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tree_checks.cmake)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<clang-format> -P code_format.cmake")
endif()
if(NOT EXISTS "${CLANG_FORMAT}")
    message(FATAL_ERROR "clang-format not found (${CLANG_FORMAT}): install the packages of .ci/packages")
endif()
tl_source_files("${SOURCE_DIR}" files)
list(LENGTH files count)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${output}\nNot formatted (run clang-format -i on the files named above).")
endif()
message(STATUS "format check: ${count} files as clang-format writes them")
