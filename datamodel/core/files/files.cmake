# Files: the data file's reader and writer and the data set's load and save.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VexDataFile.h ${CMAKE_CURRENT_LIST_DIR}/VexDataFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VexDataSave.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vex1DataFile.h ${CMAKE_CURRENT_LIST_DIR}/Vex1DataFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataSetStream.cpp)
