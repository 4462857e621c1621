vex_add_test(vex_datamodel_dataset_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/DataSetTestSupport.h
        ${CMAKE_CURRENT_LIST_DIR}/DataSetTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VexDataSetTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetCleanupTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DataSetSummaryTest.cpp
    LIBS vex_datamodel vex_foundation)
