// The settings file, as a user or a crash may leave it: the file reader, the
// store's typed reads (integer, Boolean, string, font, window placement) of
// every value in it, and a write back. Nothing may raise but the typed reads'
// own conversion errors; what the reader gives must survive a write and a
// second read unchanged. Each round writes and syncs a file in the temporary
// folder: run it with TMPDIR on a memory file system (TMPDIR=/dev/shm).
#include "values/DRVFont.h"
#include "settings/DRVIniFile.h"
#include "FuzzSupport.h"
#include "settings/SettingsFileFormat.h"
#include "base/VexExceptions.h"
#include "settings/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

void ReadEveryWay(TDRVIniFile &store, const QString &section, const QString &ident)
{
    (void)store.ReadString(section, ident, QString());
    (void)store.ReadBool(section, ident, true);
    try {
        (void)store.ReadInteger(section, ident, 0);
    } catch (const EConvertError &) {
    }
    TDRVFont font;
    try {
        store.ReadFont(section, ident, font);
    } catch (const EConvertError &) {
    }
    TWindowPlacement placement;
    try {
        LoadWindowPlacement(&store, section, placement, ident);
    } catch (const EConvertError &) {
    }
}

void CheckRoundTrip(const QByteArray &text)
{
    const QSettings::SettingsMap first = ParseSettingsText(text);
    const QByteArray written = SettingsMapToText(first);
    const QSettings::SettingsMap second = ParseSettingsText(written);
    if (first != second)
        FuzzFail("a written settings file reads back differently");
    if (SettingsMapToText(second) != written)
        FuzzFail("writing the values read back gives another file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInitApplication();
    static QTemporaryDir folder;
    const QByteArray text = FuzzBytes(data, size);
    CheckRoundTrip(text);

    const QString path = folder.filePath(QStringLiteral("settings.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            FuzzFail("cannot write the input file");
        file.write(text);
    }
    {
        TDRVIniFile store(path, TDRVIniFile::IniFileMode);
        QStringList sections;
        store.ReadSections(sections);
        sections.prepend(QString());
        for (const QString &section : std::as_const(sections)) {
            QStringList names;
            store.ReadSection(section, names);
            names << QStringLiteral("Missing");
            for (const QString &name : std::as_const(names))
                ReadEveryWay(store, section, name);
            QStringList lines;
            store.ReadSectionValues(section, lines);
        }
        // Values in subsections, by their full keys.
        for (const QString &key : ParseSettingsText(text).keys()) {
            const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
            ReadEveryWay(store, slash < 0 ? QString() : key.left(slash), key.mid(slash + 1));
        }
        store.WriteString(QStringLiteral("Vexlor"), QStringLiteral("LastFolder"), QStringLiteral("/data"));
        try {
            store.UpdateFile();
        } catch (const EInOutError &) {
            FuzzFail("a settings file in a writable folder could not be written");
        }
    }
    // Stores on one file share what was read, kept after the last store is
    // gone; emptied here so that the next round reads its own input (and
    // the round frees what it allocated, for the leak check).
    {
        QSettings shared(path, SettingsFileFormat());
        shared.clear();
        shared.sync();
    }
    QFile::remove(path);
    return 0;
}
