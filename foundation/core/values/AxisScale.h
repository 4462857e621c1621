#pragma once

// Tick marks of linear axes.

// The preferred step mantissas of NiceAxisScale, ascending.
inline constexpr double AxisStepMantissas[12] = {12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150};

// A step of 1, 2 or 5 times a power of ten (halved or doubled as needed)
// that cuts the range between A and B (either order) into MinDivs..MaxDivs
// divisions; Start <= the lower end, End >= the higher end, both whole steps.
// Equal ends are widened by one either side, or relatively where that is too
// fine for their magnitude (ticks are kept over a thousand units in the last
// place apart). Limits less than a factor of two apart may leave the count
// outside them after a bounded search. Raises EMathError for a NaN or
// infinite end, and for ends so near the largest double that no axis fits.
void DRVInterval(int MinDivs, int MaxDivs, double A, double B, double &Start, double &Step, double &End);

// Start, step, largest tick count and decimals of an axis of Positions
// positions with ticks at least MinSpacing positions apart. Fault: 0 when
// all is well, -1 when the range was too small and was widened, otherwise
// the sum of 1 (High below Low), 2 (Positions out of range), 4 (MinSpacing
// out of range) and 8 (Low or High NaN or infinite), and then no other
// output is set. Fault 8 alone also comes back, with TickCount set, when the
// ends lie so near the largest double that no scale within the doubles
// covers them.
// Past the largest mantissa (150) the search goes on at the next power of
// ten (12 with one decimal less), so any finite range finds a step.
void NiceAxisScale(double Low, double High, int Positions, int MinSpacing, double &Start, double &Step,
                   int &TickCount, int &Decimals, int &Fault);
