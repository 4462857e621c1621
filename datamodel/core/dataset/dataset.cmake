# Data set: the variables of the open data file, their cases, subgrouping,
# vector pairs and filter, and the clean-ups of the whole data set.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataSetNotifier.h ${CMAKE_CURRENT_LIST_DIR}/DataSetNotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataSetPrompts.h ${CMAKE_CURRENT_LIST_DIR}/DataSetPrompts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexDataSet.h ${CMAKE_CURRENT_LIST_DIR}/VexDataSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataSetCleanup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataSetSummary.h ${CMAKE_CURRENT_LIST_DIR}/DataSetSummary.cpp)
