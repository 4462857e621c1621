vex_add_bench(vex_bench_grid GridBench.cpp LIBS vex_foundation_ui)
