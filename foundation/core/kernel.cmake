target_sources(vex_foundation PRIVATE
    Text8Codec.h Text8Codec.cpp)
