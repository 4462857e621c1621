vex_add_test(vex_foundation_circular_tests
    SOURCES
        BesselFunctionsTest.cpp
        VonMisesTest.cpp
        VonMisesDeviateTest.cpp
        LunarPhaseTest.cpp
        TimeZoneListTest.cpp
        CompassPointsTest.cpp
        PreferencesTest.cpp
        EntryChecksTest.cpp
    LIBS vex_foundation)
