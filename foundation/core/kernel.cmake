target_sources(vex_foundation PRIVATE
    Text8Codec.h Text8Codec.cpp
    FormatSettings.h FormatSettings.cpp
    MissingMarkers.h
    DateTimeSerial.h DateTimeSerial.cpp
    DateTimeText.h DateTimeText.cpp
    NumberRoutines.h NumberRoutines.cpp
    NumberText.h NumberText.cpp
    CircularUnits.h CircularUnits.cpp
    TypedTimeDate.h TypedTimeDate.cpp
    SystemVocabulary.h SystemVocabulary.cpp
    CalendarNames.h CalendarNames.cpp
    TextRoutines.h TextRoutines.cpp
    ProgramStrings.h ProgramStrings.cpp
    ClipboardText.h ClipboardText.cpp)
