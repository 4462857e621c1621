target_sources(vex_foundation PRIVATE
    WinColor.h WinColor.cpp
    SheetFile.h SheetFile.cpp
    SheetClipboard.h SheetClipboard.cpp
    SheetTextExport.h SheetTextExport.cpp
    SheetPrinting.h SheetPrinting.cpp)
