target_sources(vex_foundation_ui PRIVATE
    DRVFileDialog.h DRVFileDialog.cpp
    RecentFileMenu.h RecentFileMenu.cpp
    MadErrorDlg.h MadErrorDlg.cpp)
