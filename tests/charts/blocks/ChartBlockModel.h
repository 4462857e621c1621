#pragma once

#include "ChartStateDump.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

// An encoder of chart blocks of its own, written from the field tables
// rather than from the program's writers: a block is a list of field values
// in stream order, encoded for any format version with or without data, with
// the dump a reader must arrive at.

// Width: a histogram's class width, a double within its bounds. Table: a
// two-dimensional double array. SubStats: the subgroup list block, whose
// items and grand mean have versions of their own.
// Direction: a statistic's direction (degrees 0 .. 360, or -999 for none);
// Length: a mean vector length (0 .. 1); HalfWidth: a confidence half-width
// (degrees 0 .. 720, or -999 or -1 for none). Their readers refuse anything
// else, as their setters do.
enum class TFieldKind {
    Int,
    Double,
    Byte,
    String,
    Strings,
    Font,
    Doubles,
    Ints,
    Width,
    Table,
    SubStats,
    Direction,
    Length,
    HalfWidth
};

struct TFieldSpec
{
    const char *Name;
    TFieldKind Kind;
    // Read from streams of this version on.
    int MinVersion;
    // Present only in blocks with data.
    bool DataOnly;
    // The values a reader accepts: of the field (Int, Byte) or of each item
    // (Ints); other kinds take any value.
    std::int64_t Low;
    std::int64_t High;
};

// A string as it stands in the stream and what reading it gives (the text
// ends at a zero byte).
struct TTestString
{
    QByteArray Bytes;
    QString Read;
    // Whether the program's writer gives these very bytes for Read.
    bool Canonical = true;
};

// One subgroup item of a histogram's subgroup list.
struct TTestSubStats
{
    double MeanAngle = 0;
    double ConfInt95 = 0;
    double ConfInt99 = 0;
    double R = 0;
    TTestString Label;
    long double WeightedRScaled = 0;
    long double WeightedR = 0;
    long double WeightedMeanAngle = 0;
    bool KappaTooSmall = false;
    double EllipseX = 0;
    double EllipseY = 0;
};

struct TFieldValue
{
    std::int64_t Int = 0;
    double Double = 0;
    TTestString Text;
    std::vector<TTestString> List;
    std::int32_t FontSize = 0;
    std::uint8_t FontStyle = 0;
    TDRVDynArrayDouble Doubles;
    TDRVDynArrayInt Ints;
    TDRV2dDynArrayDouble Table;
    std::vector<TTestSubStats> SubStats;
    double GrandMeanAngle = 0;
    double GrandR = 0;
};

struct TBlockModel
{
    QString ClassName;
    std::vector<TFieldSpec> Fields;
    std::vector<TFieldValue> Values;

    TFieldValue &Value(const char *Name);
    const TFieldValue &Value(const char *Name) const;
};

// The fields of a class's block, its bases' first.
std::vector<TFieldSpec> ChartFields(const QString &ClassName);

// Field values: Round 0 takes every field's least value (empty texts, lists
// and arrays), Round 1 its greatest (long texts, huge arrays), later rounds
// values drawn from Rng among edge values and random bit patterns.
TBlockModel MakeModel(const QString &ClassName, int Round, std::mt19937 &Rng);

QByteArray EncodeModel(const TBlockModel &Model, int Version, bool WithData);
// Present fields have the model's values, absent ones those of Defaults.
TChartDump ExpectedDump(const TBlockModel &Model, int Version, bool WithData, const TChartDump &Defaults);
// Whether every text of the model is written by the program as the model has it.
bool IsCanonical(const TBlockModel &Model);

// Whether the class is one of the histograms.
bool IsHistClass(const QString &ClassName);
// Makes a histogram model's values valid for a stream of Version: a stored
// MinorDivisions that the adjustment of older streams would carry beyond the
// choices, and a legacy symbol size beyond the sizes of streams that use it.
void FitModelToVersion(TBlockModel &Model, int Version);
// What reading a histogram does after its fields, on the expected dump: the
// adjusted MinorDivisions and ShowCross, the legacy labels and symbol size of
// old streams, the squared manual maximum of area roses.
void ApplyHistReading(TChartDump &Dump, const TBlockModel &Model, int Version);
// The state a chart with dump Read has after being written and read again:
// a histogram's cross follows its minor divisions, and an area rose with a
// manual maximum squares its maximum again.
TChartDump ReloadedDump(const TChartDump &Read);
