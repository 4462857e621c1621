/*
 * Converts the stored font value to and from QFont, and its style flags to and from bracketed
 * text. Both text directions walk the StyleNames table, so a flag added there is written and read
 * alike, whereas the QFont conversions name each flag by hand. Colour does not travel through
 * QFont: the caller supplies it again when converting back.
 */
#include "values/DRVFont.h"

#include "base/VexExceptions.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TFontStyle, const char *>, 4> StyleNames = {{
    {fsBold, "fsBold"},
    {fsItalic, "fsItalic"},
    {fsUnderline, "fsUnderline"},
    {fsStrikeOut, "fsStrikeOut"},
}};

} // namespace

QFont TDRVFont::toQFont() const
{
    QFont font(Name);
    // QFont takes only positive point sizes, so zero or less leaves its default size.
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

TDRVFont TDRVFont::fromQFont(const QFont &font, int color)
{
    TDRVFont result;
    result.Name = font.family();
    // A font sized in pixels reports -1 from both calls, so Size becomes -1, which toQFont skips.
    result.Size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    result.Color = color;
    result.Style = TFontStyles((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
                               | (font.underline() ? fsUnderline : 0)
                               | (font.strikeOut() ? fsStrikeOut : 0));
    return result;
}

QString FontStyleToText(TFontStyles style)
{
    QStringList names;
    for (const auto &[flag, name] : StyleNames)
        if (style & flag)
            names << QLatin1String(name);
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

TFontStyles FontStyleFromText(const QString &text)
{
    QString inner = text.trimmed();
    if (inner.startsWith(QLatin1Char('[')) && inner.endsWith(QLatin1Char(']')))
        inner = inner.mid(1, inner.size() - 2);
    TFontStyles style = 0;
    for (const QString &part : inner.split(QLatin1Char(','))) {
        const QString element = part.trimmed();
        // Empty elements are skipped, so "[]", "" and a trailing comma read without error.
        if (element.isEmpty())
            continue;
        bool known = false;
        for (const auto &[flag, name] : StyleNames) {
            if (element.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                style |= flag;
                known = true;
            }
        }
        if (!known)
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(element));
    }
    return style;
}
