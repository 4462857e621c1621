target_sources(vex_foundation_ui PRIVATE
    DRVSpreadDLL.h DRVSpreadDLL.cpp)
