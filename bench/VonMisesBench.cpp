/*
 * Times the von Mises interval probability, inverse and random draw at several values of kappa,
 * and the conversion of a date to a lunar angle. The loops over x, p and t step their argument so
 * that successive calls differ, and results go through DoNotOptimize so that the calls are kept.
 */
#include "cycles/LunarPhase.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"

#include <benchmark/benchmark.h>

// The distribution functions run many times per chart: the inverse bisects up
// to 1000 times, each step summing a Bessel series whose length grows with kappa.

static void BM_VonMisesIntervalProb(benchmark::State &state)
{
    const double kappa = double(state.range(0));
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VonMisesIntervalProb(x, 1.0, kappa));
        x = x < 6 ? x + 0.37 : 0.1;
    }
}
BENCHMARK(BM_VonMisesIntervalProb)->Arg(2)->Arg(50)->Arg(1000)->Arg(11000);

static void BM_VonMisesInverseCDF(benchmark::State &state)
{
    const double kappa = double(state.range(0));
    double p = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VonMisesInverseCDF(p, 1.0, kappa));
        // Steps through 0.01, 0.08 and so on up to 0.99, then restarts, so p stays inside 0 to 1.
        p = p < 0.95 ? p + 0.07 : 0.01;
    }
}
BENCHMARK(BM_VonMisesInverseCDF)->Arg(2)->Arg(50)->Arg(1000)->Arg(11000);

static void BM_VonMisesRandom(benchmark::State &state)
{
    // Benchmark arguments are integers, so kappa is given in tenths: 3 means 0.3 and 1004 means
    // 100.4.
    const double kappa = double(state.range(0)) / 10;
    SetRandSeed(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(VonMisesRandom(kappa));
}
BENCHMARK(BM_VonMisesRandom)->Arg(3)->Arg(20)->Arg(300)->Arg(1004);

static void BM_DateToLunarAngle(benchmark::State &state)
{
    double t = 36526; // 2000-01-01
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateToLunarAngle(60, t));
        t = t < 73000 ? t + 1 : 36526;
    }
}
BENCHMARK(BM_DateToLunarAngle);
