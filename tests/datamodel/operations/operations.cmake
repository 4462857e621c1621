# Test programs of this area join as they are built.
vex_add_test(vex_datamodel_sorting_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetSortTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataRestructureTest.cpp
    LIBS vex_datamodel vex_foundation)
target_include_directories(vex_datamodel_sorting_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../dataset)
vex_add_test(vex_datamodel_operations_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/../dataset/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetTypeChangeTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VariableFillTest.cpp
    LIBS vex_datamodel vex_foundation)
target_include_directories(vex_datamodel_operations_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../dataset)
