#include "values/WinColor.h"

namespace {

constexpr std::uint32_t kSystemBit = 0x80000000u;
// The system colours have indices 0 to 30.
constexpr std::uint32_t kLastSystemIndex = 30;

// The palette role that stands for each system colour index (Windows'
// COLOR_* numbering); indices without a close role fall back to Window.
QPalette::ColorRole RoleOf(int index, QPalette::ColorGroup &group)
{
    group = QPalette::Active;
    switch (index) {
    case 4:  // menu
    case 15: // button face
        return QPalette::Button;
    case 5: // window
        return QPalette::Base;
    case 7:  // menu text
    case 8:  // window text
    case 9:  // caption text
        return QPalette::Text;
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 16: return QPalette::Dark;   // button shadow
    case 17: // grey text
        group = QPalette::Disabled;
        return QPalette::Text;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;  // button highlight
    case 21: return QPalette::Shadow; // 3-D dark shadow
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 6:  // window frame
        return QPalette::Shadow;
    case 12: // application workspace
        return QPalette::Mid;
    default:
        return QPalette::Window;
    }
}

} // namespace

bool IsSystemColor(TColor value, int *index)
{
    const auto v = static_cast<std::uint32_t>(value);
    std::uint32_t code = 0;
    if (value == SpreadNoColor)
        return false;
    if (v & kSystemBit)
        code = v & ~kSystemBit;
    else if (v > 0x00FFFFFFu)
        code = (~v) & ~kSystemBit; // the complement of a system colour code
    else
        return false;
    if (code > kLastSystemIndex)
        return false;
    if (index)
        *index = static_cast<int>(code);
    return true;
}

QColor WinColorToQColor(TColor value, const QPalette &palette)
{
    int index = 0;
    if (IsSystemColor(value, &index)) {
        QPalette::ColorGroup group = QPalette::Active;
        const QPalette::ColorRole role = RoleOf(index, group);
        return palette.color(group, role);
    }
    const auto v = static_cast<std::uint32_t>(value);
    if (value < 0 || v > 0x00FFFFFFu)
        return QColor();
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

TColor QColorToWinColor(const QColor &color)
{
    if (!color.isValid())
        return SpreadNoColor;
    const QColor c = color.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

TColor ColorToRGB(TColor value, const QPalette &palette)
{
    // Only the codes themselves are resolved; a complemented code is a plain
    // non-negative value here and passes unchanged (its meaning is the grid's).
    if (value >= 0 || !IsSystemColor(value))
        return value;
    return QColorToWinColor(WinColorToQColor(value, palette));
}
