#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

// Style flags of a font, with the bit values the stream form stores.
enum TFontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = std::uint8_t;

// A font as the settings store and the streams keep it: face name, size in
// points, colour and style. Color is a colour value 0x00BBGGRR (255 is
// red) or a negative system-colour code; QFont has no colour, hence this type.
struct TDRVFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 8;
    int Color = 0;
    TFontStyles Style = 0;

    QFont toQFont() const;
    // Name, size and style of a QFont, with the given colour.
    static TDRVFont fromQFont(const QFont &font, int color = 0);

    bool operator==(const TDRVFont &) const = default;
};

// The style set in its text notation, "[fsBold,fsItalic]" ("[]" for none),
// elements in the order bold, italic, underline, strike-out.
QString FontStyleToText(TFontStyles style);
// Reads that notation back; brackets are optional, element names ignore case
// and blanks around them. An unknown element raises EConvertError.
TFontStyles FontStyleFromText(const QString &text);
