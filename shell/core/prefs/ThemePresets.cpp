/*
 * Holds one row of colours per theme and derives the style, the palette and the theme colour from
 * it by index. Rows are found by position, so a new or moved theme has to change place here and in
 * ThemeNames alike. An index out of range gets Office 2010 Silver from each of the three lookups
 * instead of an error.
 */
#include "prefs/ThemePresets.h"

#include "base/ProgramStrings.h"
#include "values/ColorContrast.h"

#include <array>

namespace {

// The colours are 0xRRGGBB without alpha; QColor ignores the alpha of a QRgb and makes them
// opaque.
struct TThemePreset
{
    TTMSStyle Style;
    QRgb Window;     // window and button faces
    QRgb Base;       // text entry backgrounds
    QRgb Text;       // text on both
    QRgb Highlight;  // selections
    QRgb ColorTo;    // the theme colour
};

// In the order of ThemeNames.
constexpr std::array<TThemePreset, ThemeCount> Presets = {{
    {tsOffice2003Blue, 0xD5E4F8, 0xFFFFFF, 0x000000, 0x316AC5, 0xA5C4F0},
    {tsOffice2003Silver, 0xE6E6EE, 0xFFFFFF, 0x000000, 0x6F7B9A, 0xC0C0D3},
    {tsOffice2003Olive, 0xEBEDD6, 0xFFFFFF, 0x000000, 0x93A070, 0xC6D09B},
    {tsOffice2003Classic, 0xECE9D8, 0xFFFFFF, 0x000000, 0x0A246A, 0xD4D0C8},
    {tsOffice2007Luna, 0xD7E5F7, 0xFFFFFF, 0x15428B, 0x3D6FB5, 0xBFDBFF},
    {tsOffice2007Obsidian, 0x535353, 0x3F3F3F, 0xF0F0F0, 0xF3B84E, 0x464646},
    {tsOffice2007Silver, 0xE8EBF0, 0xFFFFFF, 0x333333, 0x7C8DA8, 0xD0D4DD},
    {tsOffice2010Blue, 0xCFDDEE, 0xFFFFFF, 0x1E395B, 0x4A7FC1, 0xB8CFE9},
    {tsOffice2010Silver, 0xEDEFF2, 0xFFFFFF, 0x3B3B3B, 0x6D8FB8, 0xDDE1E6},
    {tsOffice2010Black, 0x4B4B4B, 0x2E2E2E, 0xF2F2F2, 0xE3A21A, 0x3A3A3A},
    {tsWindowsXP, 0xECE9D8, 0xFFFFFF, 0x000000, 0x316AC5, 0xC1D2EE},
    {tsWhidbey, 0xF0EEE4, 0xFFFFFF, 0x000000, 0x4A6EA9, 0xE5E2D6},
    {tsWindowsVista, 0xF0F4F9, 0xFFFFFF, 0x1E1E1E, 0x3399FF, 0xD9E6F4},
    {tsWindows7, 0xE9EEF5, 0xFFFFFF, 0x1E1E1E, 0x3399FF, 0xCCDDEF},
    {tsTerminal, 0x000000, 0x000000, 0x00FF00, 0x008000, 0x202020},
}};

} // namespace

bool IsThemeIndex(int Index)
{
    return Index >= 0 && Index < ThemeCount;
}

TTMSStyle ThemeIndexToStyle(int Index)
{
    return IsThemeIndex(Index) ? Presets[size_t(Index)].Style : tsOffice2010Silver;
}

QPalette ThemePalette(int Index)
{
    // The fallback row is looked up by style, not by a fixed number, so it does not depend on
    // where that row stands.
    const TThemePreset &p = Presets[size_t(IsThemeIndex(Index) ? Index : StyleToThemeIndex(tsOffice2010Silver))];
    const QColor window(p.Window);
    const QColor text(p.Text);
    // This constructor derives the roles not set below, such as the bevel shades, from the window
    // colour. A setColor without a group writes all colour groups, so the Disabled colours must be
    // set after the general ones.
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, QColor(p.Base));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ToolTipBase, QColor(p.Base));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(p.Highlight));
    // Black or white, whichever reads better on the selection: a grey level
    // cut at the middle chose white on mid-tone selections too light for it.
    const QColor highlight(p.Highlight);
    palette.setColor(QPalette::HighlightedText, ContrastRatio(Qt::white, highlight) > ContrastRatio(Qt::black, highlight)
                                                    ? Qt::white
                                                    : Qt::black);
    // lighter takes a percentage, and one below 100 darkens. On a dark window 60 dims bright text,
    // so a grey of 240 drops to about 145; on a light window 160 raises the brightness of dark
    // coloured or grey text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text.lighter(window.lightness() < 128 ? 60 : 160));
    palette.setColor(QPalette::Disabled, QPalette::Text, text.lighter(window.lightness() < 128 ? 60 : 160));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, text.lighter(window.lightness() < 128 ? 60 : 160));
    return palette;
}

TColor ThemeColorTo(int Index)
{
    const TThemePreset &p = Presets[size_t(IsThemeIndex(Index) ? Index : StyleToThemeIndex(tsOffice2010Silver))];
    // Red and blue change places on the way: 0xA5C4F0 becomes 0x00F0C4A5.
    return QColorToWinColor(QColor(p.ColorTo));
}
