target_sources(vex_foundation PRIVATE
    DRVFont.h DRVFont.cpp
    DRVIniFile.h DRVIniFile.cpp
    SettingsFileFormat.h SettingsFileFormat.cpp
    AppSettings.h AppSettings.cpp
    WindowPlacement.h WindowPlacement.cpp
    StreamRoutines.h StreamRoutines.cpp
    HugeArraySort.h
    HugeArray.h HugeArray.cpp
    FileStream.h FileStream.cpp
    AnsiTextStream.h AnsiTextStream.cpp
    FileRoutines.h FileRoutines.cpp)
