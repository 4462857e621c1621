include_guard(GLOBAL)

# Cheaper full builds, for CI and the scripts (VEX_FAST_BUILD):
# - debug information at level 1 (functions and line tables: enough for stack
#   traces, much less to write and link);
# - lld as the linker;
# - precompiled standard, Qt and GoogleTest headers, built once per kind of
#   target and shared by the others (core libraries, widget libraries, tests);
# - unity builds of the libraries and of the test sources;
# - one test program per subsystem instead of one per area, so there are few
#   link steps. Each area's sources still build as a target of the area's name
#   (an object library), with its own include folders and definitions; CTest
#   runs every test case in a process of its own.
# A build folder without the option builds one test program per area, each
# source compiled alone, with the default linker and full debug information.

if(NOT VEX_FAST_BUILD)
    return()
endif()

add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)

find_program(VEX_LLD ld.lld)
if(VEX_LLD)
    add_link_options(-fuse-ld=lld)
else()
    add_link_options(-fuse-ld=gold)
endif()

# Sources per unity file. Larger batches save more work; smaller ones keep two
# cores busy until the end.
set(VEX_UNITY_BATCH_SIZE 12)

# Headers nearly every unit includes. The core list must stay free of widget
# headers: the core libraries do not see QtWidgets, and must not.
set(VEX_PCH_CORE
    <algorithm> <array> <cmath> <cstdint> <functional> <limits> <map> <memory>
    <optional> <string> <utility> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QIODevice>
    <QList> <QObject> <QString> <QStringList> <QBuffer> <QFont> <QColor>)
set(VEX_PCH_WIDGETS ${VEX_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QLabel> <QCheckBox> <QPushButton>
    <QRadioButton> <QComboBox> <QLineEdit> <QGroupBox> <QSpinBox>
    <QDoubleSpinBox> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QMenu>
    <QAction> <QPainter> <QTimer> <QPointer>)
set(VEX_PCH_TESTS ${VEX_PCH_WIDGETS} <gtest/gtest.h>)

# Sources that must stay out of unity files although the scan below does not
# see why (paths from the project's root).
set(VEX_UNITY_EXCLUDED)

# _vex_fast_pch(<target> <kind>): the first target of a kind builds the
# precompiled header, the later ones reuse it (same flags: all are compiled
# as position-independent code of static or object libraries). The tests'
# header is built by a target of its own: Qt's test library defines a macro
# that differs from folder to folder, and a header built with it would fit
# only its own folder.
function(_vex_fast_pch target kind)
    if(kind STREQUAL "TESTS" AND NOT TARGET vex_test_pch)
        set(stub ${PROJECT_BINARY_DIR}/tests/vex_test_pch.cpp)
        file(WRITE ${stub} "// Builds the precompiled header of the test sources.\n")
        add_library(vex_test_pch OBJECT ${stub})
        target_link_libraries(vex_test_pch PRIVATE Qt6::Widgets GTest::gtest)
        set_target_properties(vex_test_pch PROPERTIES AUTOMOC OFF)
        target_precompile_headers(vex_test_pch PRIVATE ${VEX_PCH_TESTS})
        set_property(GLOBAL PROPERTY VEX_PCH_DONOR_TESTS vex_test_pch)
    endif()
    get_property(donor GLOBAL PROPERTY VEX_PCH_DONOR_${kind})
    if(donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    else()
        target_precompile_headers(${target} PRIVATE ${VEX_PCH_${kind}})
        set_property(GLOBAL PROPERTY VEX_PCH_DONOR_${kind} ${target})
    endif()
endfunction()

function(_vex_fast_unity target)
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VEX_UNITY_BATCH_SIZE})
    set_property(GLOBAL APPEND PROPERTY VEX_UNITY_TARGETS ${target})
endfunction()

# vex_fast_library(<target> CORE|WIDGETS)
function(vex_fast_library target kind)
    _vex_fast_pch(${target} ${kind})
    _vex_fast_unity(${target})
endfunction()

# _vex_fast_moc_where_needed(<target>): most test and benchmark sources declare
# no QObject; spare them the moc step and its empty compilation unit. The scan
# reads the target's sources and the headers beside them when CMake
# configures (a fast build folder configures again to see a Q_OBJECT added
# later).
function(_vex_fast_moc_where_needed target)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files)
    foreach(src IN LISTS sources)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
        get_filename_component(folder ${abs} DIRECTORY)
        file(GLOB headers ${folder}/*.h)
        list(APPEND files ${abs} ${headers})
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(file IN LISTS files)
        if(EXISTS ${file})
            file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            if(hits)
                return()
            endif()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# vex_fast_test(<name> SOURCES <files...> LIBS <libs...>): the fast build's
# vex_add_test. <name> becomes an object library linked into the subsystem's
# test program vex_<subsystem>_all_tests; a source that an earlier area of the
# same program already compiles (shared fixtures) is not compiled again.
function(vex_fast_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" subsystem "${rel}")
    set(program vex_${subsystem}_all_tests)

    get_property(seen GLOBAL PROPERTY VEX_TEST_SOURCES_${program})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(abs IN_LIST seen AND abs MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        list(APPEND seen ${abs})
        list(APPEND sources ${abs})
    endforeach()
    set_property(GLOBAL PROPERTY VEX_TEST_SOURCES_${program} ${seen})

    add_library(${name} OBJECT ${sources})
    _vex_fast_moc_where_needed(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} vex_test_support GTest::gtest GTest::gmock)
    # In a unity file every source is an included file, for which GCC warns
    # that a fixture in an anonymous namespace is the base of a test class.
    target_compile_options(${name} PRIVATE ${VEX_STRICT_WARNINGS} -Wno-subobject-linkage)
    _vex_test_definitions(${name})
    _vex_fast_pch(${name} TESTS)
    _vex_fast_unity(${name})

    if(NOT TARGET ${program})
        set(stub ${PROJECT_BINARY_DIR}/tests/${program}.cpp)
        file(WRITE ${stub} "// The test cases come from the areas' object libraries.\n")
        add_executable(${program} ${stub})
        set_target_properties(${program} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests AUTOMOC OFF)
        _vex_discover_tests(${program})
    endif()
    target_link_libraries(${program} PRIVATE ${name})
endfunction()

# vex_fast_finish(): once every target exists, keeps out of the unity files
# the sources that clash there (see UnityClashes.py), and spares the
# benchmarks a moc step they do not need.
function(vex_fast_finish)
    if(VEX_BUILD_BENCH)
        get_property(benches DIRECTORY ${PROJECT_SOURCE_DIR}/bench PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS benches)
            _vex_fast_moc_where_needed(${target})
        endforeach()
    endif()
    get_property(targets GLOBAL PROPERTY VEX_UNITY_TARGETS)
    find_program(VEX_PYTHON3 python3)
    if(NOT VEX_PYTHON3)
        message(STATUS "python3 not found: no unity builds")
        set_target_properties(${targets} PROPERTIES UNITY_BUILD OFF)
        return()
    endif()
    list(TRANSFORM VEX_UNITY_EXCLUDED PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE excluded)
    set(manifest "")
    foreach(target IN LISTS targets)
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        foreach(src IN LISTS sources)
            if(src MATCHES "\\.(cpp|cc|cxx)$")
                get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
                if(abs IN_LIST excluded)
                    set_source_files_properties(${abs} TARGET_DIRECTORY ${target}
                        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                else()
                    string(APPEND manifest "${target}|${abs}\n")
                endif()
            endif()
        endforeach()
    endforeach()
    set(listing ${PROJECT_BINARY_DIR}/unity-sources.txt)
    file(WRITE ${listing} "${manifest}")
    execute_process(
        COMMAND ${VEX_PYTHON3} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/UnityClashes.py
            ${listing} ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE clashes RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "UnityClashes.py failed")
    endif()
    string(REPLACE "\n" ";" clashes "${clashes}")
    foreach(line IN LISTS clashes)
        if(line MATCHES "^([^|]+)\\|(.+)$")
            set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${CMAKE_MATCH_1}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/UnityClashes.py)
endfunction()
