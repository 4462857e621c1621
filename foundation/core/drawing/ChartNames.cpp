/*
 * Holds name and extension lists that are read by position, and turns a colour value into a short
 * name. The order of a list is part of its meaning: an entry inserted in the middle shifts all
 * those after it away from their values. Colour naming searches a fixed table, falls back on
 * hexadecimal digits, and then cuts two characters from whichever it got.
 */
#include "drawing/ChartNames.h"

const QStringList BoxStyleNames{
    QStringLiteral("None"),           QStringLiteral("Single"),         QStringLiteral("Double"),
    QStringLiteral("Drop Shadow"),    QStringLiteral("Rounded Single"), QStringLiteral("Rounded Double"),
    QStringLiteral("Rounded Drop Shadow"),
};

const QStringList LegendPosNames{
    QStringLiteral("None"),        QStringLiteral("Top Right"), QStringLiteral("Right"),
    QStringLiteral("Bottom Right"), QStringLiteral("Bottom Left"), QStringLiteral("Left"),
    QStringLiteral("Top Left"),
};

const QStringList SymbolNames{
    QStringLiteral("Circle"),   QStringLiteral("Triangle"),       QStringLiteral("Down Triangle"),
    QStringLiteral("Left Triangle"), QStringLiteral("Right Triangle"), QStringLiteral("Square"),
    QStringLiteral("Diamond"),  QStringLiteral("Cross"),          QStringLiteral("Plus"),
    QStringLiteral("Star"),     QStringLiteral("Pentangle"),      QStringLiteral("Arrowhead"),
};

const QStringList GraphicFileExts{
    QStringLiteral(".emf"), QStringLiteral(".wmf"), QStringLiteral(".bmp"),
    QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".gif"),
};

namespace {

struct TNamedColor
{
    TColor Value;
    const char *Name;
};

// The class library's named colours (0x00BBGGRR) with their names, "cl"
// prefix included as the library writes them.
constexpr TNamedColor NamedColors[] = {
    {clBlack, "clBlack"},     {0x000080, "clMaroon"},     {0x008000, "clGreen"},  {0x008080, "clOlive"},
    {0x800000, "clNavy"},     {0x800080, "clPurple"},     {0x808000, "clTeal"},   {0x808080, "clGray"},
    {clSilver, "clSilver"},   {0x0000FF, "clRed"},        {0x00FF00, "clLime"},   {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},     {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},   {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},  {0xF0FBFF, "clCream"},  {0xA4A0A0, "clMedGray"},
};

// The library's name of a colour: its "cl" name, or "$" and eight
// hexadecimal digits of the 32-bit value.
QString ColorToString(TColor Color)
{
    // The whole value must match, so red with a bit set in its high byte is named by its digits
    // instead.
    for (const TNamedColor &named : NamedColors)
        if (named.Value == Color)
            return QLatin1String(named.Name);
    // The unsigned cast keeps a negative value at eight digits: -1 gives "$FFFFFFFF".
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(Color), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString ColorToNameNoPrefix(TColor Color)
{
    // Table names start with "cl" and the fallback has nine characters, so there are always two to
    // cut.
    return ColorToString(Color).mid(2);
}
