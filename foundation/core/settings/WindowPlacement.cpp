/*
 * Converts a window placement record to and from two stored forms, a comma-separated settings
 * value and a binary stream block. All four functions walk the same field list, so its order
 * defines both formats, and changing it would misread data already stored. Length is handled apart
 * from the list: the text form writes it first, the stream omits it, and both readers set it
 * themselves.
 */
#include "settings/WindowPlacement.h"

#include "settings/DRVIniFile.h"
#include "values/NumberText.h"
#include "storage/StreamRoutines.h"
#include "base/VexExceptions.h"

#include <QStringList>

#include <array>

namespace {

// The ten fields after Length, in stored order.
std::array<std::int32_t *, 10> Fields(TWindowPlacement &p)
{
    return {&p.Flags, &p.ShowCmd, &p.MinX, &p.MinY, &p.MaxX, &p.MaxY,
            &p.Left, &p.Top, &p.Right, &p.Bottom};
}

} // namespace

void SaveWindowPlacement(const TWindowPlacement &Placement, TDRVIniFile *Store,
                         const QString &Section, const QString &ValueName)
{
    if (!Store)
        return;
    // Fields hands out non-const pointers, so the constant argument is copied first.
    TWindowPlacement p = Placement;
    QStringList texts{QString::number(p.Length)};
    for (std::int32_t *field : Fields(p))
        texts << QString::number(*field);
    Store->WriteString(Section, ValueName, texts.join(QLatin1Char(',')));
}

void LoadWindowPlacement(TDRVIniFile *Store, const QString &Section,
                         TWindowPlacement &Placement, const QString &ValueName)
{
    Placement = TWindowPlacement();
    if (!Store)
        return;
    const QString text = Store->ReadString(Section, ValueName, QString());
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char(','));
    // Fields beyond the eleventh are ignored.
    if (parts.size() < 11)
        throw EConvertError(QStringLiteral("Invalid window placement: %1").arg(text));
    // Filled separately, so that a field that fails to convert leaves Placement all zero and not
    // half read.
    TWindowPlacement p;
    // Starts at 1 to pass over the stored length.
    int i = 1;
    for (std::int32_t *field : Fields(p))
        *field = StrToInt(parts[i++]);
    p.Length = TWindowPlacement::ValidLength;
    Placement = p;
}

void WriteWindowPlacement(const TWindowPlacement &Placement, QIODevice *Stream)
{
    if (!Stream)
        return;
    TWindowPlacement p = Placement;
    for (std::int32_t *field : Fields(p))
        WriteStreamInt32(*Stream, *field);
}

void ReadWindowPlacement(QIODevice *Stream, TWindowPlacement &Placement)
{
    Placement = TWindowPlacement();
    if (!Stream)
        return;
    // As in the text reader, Placement changes only after the last field has been read.
    TWindowPlacement p;
    for (std::int32_t *field : Fields(p))
        *field = ReadStreamInt32(*Stream);
    p.Length = TWindowPlacement::ValidLength;
    Placement = p;
}
