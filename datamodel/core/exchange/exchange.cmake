# Exchange: the clipboard and the workbook and delimited-text export.
# Clipboard: the data's tab-separated text and the private block of types.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataSetClipboard.h ${CMAKE_CURRENT_LIST_DIR}/DataSetClipboard.cpp)
# Workbook and delimited-text export of the data set.
target_sources(vex_datamodel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataFileType.h
    ${CMAKE_CURRENT_LIST_DIR}/DataSetExport.h ${CMAKE_CURRENT_LIST_DIR}/DataSetExport.cpp)
