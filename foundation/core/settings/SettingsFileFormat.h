#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSettings>
#include <QString>

// The text form of the settings file: an INI file as QSettings' own INI
// format writes it for text values ("[Section]", "Sub\Name=Value", root values
// under "[General]", names %-escaped, values C-escaped and quoted where
// needed), read and written by our own routines so that
// - reading never fails: lines the format does not know (no "=", a stray
//   "[") are skipped, so a damaged file still reads and a write replaces it;
// - a value the store does not understand (a QVariant form such as
//   "@Variant(...)", "@ByteArray(...)" or "@Rect(...)" left by another
//   program) is kept as it was written, byte for byte, when other values are
//   written; QSettings' INI format would turn it into "@Invalid()".
// Text is 8-bit: valid UTF-8 with multi-byte sequences is UTF-8, anything
// else Windows-1252; written as UTF-8.

// A value kept in the form the file holds it (see above). Text is the value
// with the INI escapes and quotes removed, which is what a read of it gives.
struct TForeignSettingsValue
{
    QByteArray Raw;
    QString Text;

    bool operator==(const TForeignSettingsValue &) const = default;
};
Q_DECLARE_METATYPE(TForeignSettingsValue)

// The QSettings format of the settings store (registered on first use).
QSettings::Format SettingsFileFormat();

// The values of a settings file by their full keys ("Section/Sub/Name"; root
// values by their name): QString for text values, TForeignSettingsValue for
// the others.
QSettings::SettingsMap ParseSettingsText(const QByteArray &text);
QByteArray SettingsMapToText(const QSettings::SettingsMap &values);
