#pragma once

#include <QtGlobal>

// The program's one uniform generator: the linear congruential generator of the
// Borland/Delphi run time (seed := seed * 134775813 + 1 mod 2^32), so that a
// given seed always gives the same sequence, the one Delphi's Random gives for
// that seed. Not thread-safe: it is used on the user-interface thread only.

// Seeds the generator from the clock.
void Randomize();
// Sets the seed (tests and reproducible runs).
void SetRandSeed(quint32 seed);
quint32 RandSeed();

// A uniform number in [0, 1): the new seed divided by 2^32.
double UniformRandom();
