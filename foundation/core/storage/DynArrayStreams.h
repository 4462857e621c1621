#pragma once

#include "values/DynArrays.h"

class QIODevice;

// Stream forms of the dynamic arrays, little-endian, no header: a 32-bit
// count and the items; the two-dimensional form has a row count, a column
// count (the length of every row) and the rows in order, an empty array two
// zero counts. Readers check every count against the bytes that remain before
// they allocate and raise EVexDataCorrupt (also for more than 65536 rows of
// no columns, which take no bytes to check); the target array is replaced
// only when the whole array was read.
void WriteDoubleArray(QIODevice &Stream, const TDRVDynArrayDouble &Array);
void ReadDoubleArray(QIODevice &Stream, TDRVDynArrayDouble &Array);
void WriteIntArray(QIODevice &Stream, const TDRVDynArrayInt &Array);
void ReadIntArray(QIODevice &Stream, TDRVDynArrayInt &Array);
// Rows of unequal length raise ERangeError before anything is written: the
// form has one column count.
void Write2dDoubleArray(QIODevice &Stream, const TDRV2dDynArrayDouble &Array);
void Read2dDoubleArray(QIODevice &Stream, TDRV2dDynArrayDouble &Array);
