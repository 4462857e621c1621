#include "distributions/RunTimeRandom.h"

#include <QDateTime>

namespace {
quint32 g_seed = 0;
}

void Randomize()
{
    // Milliseconds since the epoch, folded into 32 bits.
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    g_seed = quint32(now ^ (now >> 32));
}

void SetRandSeed(quint32 seed)
{
    g_seed = seed;
}

quint32 RandSeed()
{
    return g_seed;
}

double UniformRandom()
{
    g_seed = g_seed * 134775813u + 1u; // unsigned arithmetic wraps modulo 2^32
    return double(g_seed) / 4294967296.0;
}
