target_sources(vex_foundation_ui PRIVATE
    QtUserInterface.h QtUserInterface.cpp
    BaseDialog.h BaseDialog.cpp
    VexApplication.h VexApplication.cpp)
