#pragma once

#include <QString>

#include <cstdint>

class QIODevice;
class TDRVIniFile;

// Show commands of a placement.
enum : std::int32_t {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
};

// A window's placement: eleven 32-bit integers, Length 44 when the record is
// valid and 0 when there is none. Positions and the normal (restored)
// rectangle are in pixels; Right and Bottom are exclusive.
struct TWindowPlacement
{
    static constexpr std::int32_t ValidLength = 44;

    std::int32_t Length = 0;
    std::int32_t Flags = 0;
    std::int32_t ShowCmd = 0;
    std::int32_t MinX = 0, MinY = 0;
    std::int32_t MaxX = 0, MaxY = 0;
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool operator==(const TWindowPlacement &) const = default;
};

// Writes the placement as "%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i" (Length first);
// nothing when Store is nil. The window layer turns a window into the record
// (GetFormPlacement in WindowPlacementUi.h).
void SaveWindowPlacement(const TWindowPlacement &Placement, TDRVIniFile *Store,
                         const QString &Section, const QString &ValueName);
// Reads the value back: the stored length is ignored and Length set to 44; a
// missing value (or no store) gives an all-zero record with Length 0. Fewer
// than eleven fields or a non-numeric field raises EConvertError.
void LoadWindowPlacement(TDRVIniFile *Store, const QString &Section,
                         TWindowPlacement &Placement, const QString &ValueName);
// Stream block: ten 32-bit little-endian integers, Flags to Bottom, no length;
// nothing when Stream is nil.
void WriteWindowPlacement(const TWindowPlacement &Placement, QIODevice *Stream);
// Reads the ten integers and sets Length 44; with no stream every field,
// Length included, is 0. A stream that ends early raises EStreamError.
void ReadWindowPlacement(QIODevice *Stream, TWindowPlacement &Placement);
