# The test-name check: no test of the build embeds the bytes of an object in its name (a
# parameterised case whose type has no PrintTo and no name generator gets a name that changes
# with every build, so it can be neither tracked nor filtered).
#
#   cmake -DBUILD_DIR=<build> -DCTEST=<ctest> -P test_names.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/tree_checks.cmake)

if(NOT BUILD_DIR OR NOT CTEST)
    message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<build> -DCTEST=<ctest> -P test_names.cmake")
endif()
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest -N failed: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unstable "")
set(count 0)
foreach(line IN LISTS lines)
    if(line MATCHES "Test +#[0-9]+: ")
        math(EXPR count "${count} + 1")
        if(line MATCHES "[0-9]+-byte object")
            string(REGEX REPLACE "^ *Test +#[0-9]+: " "" name "${line}")
            list(APPEND unstable "${name}")
        endif()
    endif()
endforeach()
tl_fail_on("${unstable}" "test name(s) hold object bytes (give the case type a PrintTo)")
message(STATUS "test names: ${count} tests, none holding object bytes")
