include_guard(GLOBAL)

# Warnings beyond -Wall -Wextra that our own code keeps clean.
set(VEX_STRICT_WARNINGS -Wshadow -Wold-style-cast)

# vex_add_library(<target> <folder-layer> LIBS <libs...>)
# Creates an empty static library; each area folder adds its sources with
# target_sources().
function(vex_add_library target)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    target_compile_options(${target} PRIVATE ${VEX_STRICT_WARNINGS})
    if(VEX_FAST_BUILD)
        if(target MATCHES "_ui$" OR target STREQUAL "vex_shell")
            vex_fast_library(${target} WIDGETS)
        else()
            vex_fast_library(${target} CORE)
        endif()
    endif()
endfunction()

# vex_add_test(<name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable, discovered by CTest when the tests run. Every test
# runs offscreen with a private home and configuration folder. With
# VEX_FAST_BUILD the sources join their subsystem's test program instead
# (see VexFastBuild.cmake); the test names and their environment stay the same.
function(vex_add_test name)
    if(VEX_FAST_BUILD)
        vex_fast_test(${name} ${ARGN})
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vex_test_support GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${VEX_STRICT_WARNINGS})
    _vex_test_definitions(${name})
    _vex_discover_tests(${name})
endfunction()

function(_vex_test_definitions target)
    target_compile_definitions(${target} PRIVATE
        VEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        VEX_TEST_ORACLE_DIR="${PROJECT_SOURCE_DIR}/tests/oracle"
        VEX_CSV_DIALECTS_DIR="${PROJECT_SOURCE_DIR}/../shared/csv-dialects"
        VEX_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
endfunction()

function(_vex_discover_tests target)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT
            "QT_QPA_PLATFORM=offscreen;HOME=${PROJECT_BINARY_DIR}/test-home;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/.config;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/.local/share;XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-home/.cache")
endfunction()

include(VexFastBuild)
