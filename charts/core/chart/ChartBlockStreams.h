#pragma once

#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

// The format version every chart block is written in. Readers take the
// version of the stream they are given and read only the fields that
// version holds; the others keep their values from construction.
inline constexpr std::uint16_t ChartBlockVersion = 7;

// Items of the chart blocks besides those of storage/StreamRoutines.h and
// storage/DynArrayStreams.h. A value out of its range raises EVexDataCorrupt
// naming Field; a stream that ends early raises EStreamError.

// A Boolean as one byte, 0 or 1.
void WriteStreamBool(QIODevice &Stream, bool Value);
bool ReadStreamBool(QIODevice &Stream, const char *Field);
// An enumeration byte with the ordinals 0 .. Count - 1.
std::uint8_t ReadStreamEnum(QIODevice &Stream, int Count, const char *Field);
// A 32-bit integer in Low .. High.
std::int32_t ReadStreamIntIn(QIODevice &Stream, std::int32_t Low, std::int32_t High, const char *Field);
// The same check on a value already read.
void CheckStreamValue(std::int64_t Value, std::int64_t Low, std::int64_t High, const char *Field);

// The x87 extended format: 64-bit significand with its integer bit, 15-bit
// exponent biased by 16383 and the sign, little-endian, 10 bytes. Built from
// the value's parts, so it does not depend on the host's long double (which
// is a plain double on some platforms, and then loses the lower bits).
using TExtendedBytes = std::array<std::uint8_t, 10>;
TExtendedBytes EncodeExtended(long double Value);
long double DecodeExtended(const TExtendedBytes &Bytes);
void WriteStreamExtended(QIODevice &Stream, long double Value);
long double ReadStreamExtended(QIODevice &Stream);
