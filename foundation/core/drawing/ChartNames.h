#pragma once

#include "values/WinColor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Frame styles of chart titles and legends.
enum TDRVBoxStyle : std::uint8_t {
    drvboxNone,
    drvboxSingle,
    drvboxDouble,
    drvboxDropShadow,
    drvboxRSingle,
    drvboxRDouble,
    drvboxRDropShadow,
};

// Display names of the frame styles, legend positions (0..6) and point
// symbols (0..11), in the order of their values.
extern const QStringList BoxStyleNames;
extern const QStringList LegendPosNames;
extern const QStringList SymbolNames;
// Extensions of the chart export formats, in the order of the graphs
// window's file-type choices: ".emf", ".wmf", ".bmp", ".png", ".jpg", ".gif".
extern const QStringList GraphicFileExts;

// The class library's name of a colour without its first two characters:
// "Red", "MoneyGreen" for the 16 basic colours and MoneyGreen, SkyBlue,
// Cream, MedGray; any other value is named as the library writes it, "$" and
// eight upper-case hexadecimal digits, and so loses "$" and its first digit
// too ($00123456 gives "0123456").
QString ColorToNameNoPrefix(TColor Color);
