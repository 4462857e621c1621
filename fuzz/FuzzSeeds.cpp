// Writes a few valid inputs for each harness, made by the library's own
// writers: vex_fuzz_seeds <folder> makes <folder>/<harness>/seed-N.
#include "settings/DRVIniFile.h"
#include "FuzzSupport.h"
#include "FuzzSeedsDataSet.h"
#include "FuzzSeedsCharts.h"
#include "storage/HugeArray.h"
#include "gridio/SheetFile.h"
#include "grid/SheetModel.h"
#include "storage/StreamRoutines.h"
#include "text/Text8Codec.h"
#include "settings/WindowPlacement.h"
#include "dataset/VexDataSet.h"
#include "exchange/DataSetClipboard.h"
#include "base/VexExceptions.h"
#include "resultsio/ResultsPageStream.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString g_root;

void Save(const char *harness, int n, const QByteArray &bytes)
{
    const QString folder = g_root + QLatin1Char('/') + QLatin1String(harness);
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/seed-%1").arg(n));
    if (!file.open(QIODevice::WriteOnly))
        FuzzFail("cannot write a seed");
    file.write(bytes);
}

QByteArray Written(const std::function<void(QIODevice &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vex_fuzz_seeds <folder>\n");
        return 2;
    }
    FuzzInitApplication();
    g_root = QString::fromLocal8Bit(argv[1]);

    {
        TSheetModel model;
        model.SetMaxCols(6);
        model.SetMaxRows(20);
        Save("fuzz_sheetfile", 1, SaveSheetToBytes(model));
        model.SetValue(1, 1, QStringLiteral("12.5"));
        model.SetValue(2, 3, QStringLiteral("Nord-Süd"));
        model.SetFontRange(1, 1, 3, 3, QFont(QStringLiteral("Sans"), 11));
        model.SetColorRange(2, 2, 4, 5, QColor(Qt::yellow), QColor(Qt::blue));
        model.SetLockRange(1, 1, 6, 1, true);
        model.SetBorderRange(1, 1, 2, 2, 15, TBorderStyle::Solid, QColor(Qt::black));
        model.AddCellSpan(1, 4, 3, 2);
        model.AddCellSpan(5, 1, 1, 20);
        Save("fuzz_sheetfile", 2, SaveSheetToBytes(model));
        Save("fuzz_sheetfile", 3, SaveSheetToBytes(model, true));
    }
    {
        const char *names[] = {"THugeDoubleArray", "THugeIntArray", "THugeLongIntArray",
                               "THugeBoolArray",   "THugeStringArray", "THugePCharArray"};
        for (int k = 0; k < 6; ++k) {
            auto array = CreateHugeArray(QString::fromLatin1(names[k]), 4);
            if (k == 4)
                static_cast<THugeStringArray &>(*array).SetItem(2, QStringLiteral("Winkel °"));
            if (k == 5)
                static_cast<THugePCharArray &>(*array).SetItem(1, "abc");
            QByteArray bytes = Written([&](QIODevice &d) { array->SaveToStream(d); });
            bytes.prepend(static_cast<char>(k));
            Save("fuzz_hugearray", k, bytes);
        }
    }
    {
        const QByteArray strings = Written([](QIODevice &d) {
            WriteStreamStr(d, QStringLiteral("Ost"));
            WriteStreamStrings(d, QStringList{QStringLiteral("a"), QStringLiteral("€ b"), QString()});
            TDRVFont font;
            font.Name = QStringLiteral("Serif");
            font.Size = 12;
            WriteStreamFont(d, font);
        });
        // plan 0b100100: string, list, font
        Save("fuzz_streamroutines", 1, QByteArray(1, char(0x24)) + strings);
    }
    Save("fuzz_ansitextstream", 1,
         QByteArray("\x1b") + "\"Direction\" \"Speed\"\r\n12.5 3\r\n\"label one\"\t7\r\n" + Text8::Encode(QStringLiteral("Süd 4\r\n")));
    Save("fuzz_clipboard", 1, QByteArray("\x01\x02") + "1\t2\t3\r\n4\t5\r\nx\t\ty\r\n");
    Save("fuzz_clipboard_types", 1, [] { TVexClipVarTypes t; t.Add({1, vtTime}); t.Add({2, vtLabel}); t.Add({3, vtAngles}); const QByteArray b = t.ToBlock(); return QByteArray(1, char(1)) + char(b.size()) + b + "When\tWho\tAngle\r\n07:30\tann\t10\r\n\r\n23:10\tbob\t350.5\r\n"; }());
    Save("fuzz_text8", 1, Text8::Encode(QStringLiteral("Größe €")));
    Save("fuzz_text8", 2, Text8::Encode(QStringLiteral("Ωμέγα")));
    const char *entries[] = {"12/31/1999", "31.12.99", "2024-02-29", "Mar 5", "7:30:15 PM", "24:00",
                             "-1.5E+3", "1,5", " 3.25 ", "0730"};
    int n = 0;
    for (const char *entry : entries) {
        ++n;
        Save("fuzz_typedentry", n, QByteArray(1, char(n & 1)) + entry);
    }
    {
        // A settings file as the store writes it, and one with a value in a
        // form the store keeps without reading it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("seed.conf"));
        {
            TDRVIniFile store(path, TDRVIniFile::IniFileMode);
            store.WriteInteger(QString(), QStringLiteral("ThemeColor"), 15790320);
            store.WriteBool(QStringLiteral("VexPreferences"), QStringLiteral("CreateBAKFiles_Checked"), true);
            store.WriteString(QStringLiteral("VexPreferences"), QStringLiteral("RecentFiles_Value"), QStringLiteral("7"));
            TDRVFont font;
            font.Style = fsBold | fsItalic;
            store.WriteFont(QStringLiteral("WindowsInfo"), QStringLiteral("TNotepad_Font"), font);
            TWindowPlacement placement;
            placement.Length = TWindowPlacement::ValidLength;
            placement.ShowCmd = SW_SHOWMAXIMIZED;
            placement.Right = 800;
            placement.Bottom = 600;
            SaveWindowPlacement(placement, &store, QStringLiteral("WindowsInfo"), QStringLiteral("TVexFrame"));
            store.WriteString(QStringLiteral("Vexlor\\Sub"), QStringLiteral("Last Folder"), QStringLiteral("/home/a b/c,d"));
            store.UpdateFile();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            FuzzFail("cannot read the settings seed");
        const QByteArray written = file.readAll();
        Save("fuzz_settingsfile", 1, written);
        Save("fuzz_settingsfile", 2, written + "[Other]\nv=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aMyType\\0)\ngarbage\n[\n");
    }
    {
        // Data files by the data set's own writer: every kind once, a
        // subgroup variable with labels, a subgrouping and a vector pair.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seed.vex"));
        TVex2Dat data;
        FillSeedDataSet(data);
        dynamic_cast<TVexFloat *>(data.GetVariable(1))->SetPairIndex(12);
        data.SetSubgroupVariable(data.GetVariable(14), dsNone);
        data.WriteFile(path, 2);
        data.UnlockFile();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            FuzzFail("cannot read the data-file seed");
        const QByteArray written = file.readAll();
        Save("fuzz_datafile", 1, written);
        Save("fuzz_datafile", 2, QByteArray(written).replace("\r\n", "\n"));
    }
    {
        // The results window's pages as a desktop holds them: none, and two
        // pages (an empty one and one with cells), then the active page.
        Save("fuzz_resultspages", 1, Written([](QIODevice &d) {
                 WriteStreamInt32(d, 0);
                 WriteStreamInt32(d, -1);
             }));
        TSheetModel page;
        page.SetMaxCols(3);
        page.SetMaxRows(4);
        page.SetValue(1, 1, QStringLiteral("Mean vector (µ)"));
        page.SetValue(2, 1, QStringLiteral("12.5°"));
        Save("fuzz_resultspages", 2, Written([&page](QIODevice &d) {
                 WriteStreamInt32(d, 2);
                 WriteResultsPage(d, QStringLiteral("Statistics - Wind"), TSheetModel());
                 WriteResultsPage(d, QStringLiteral("F-test - Nord-Süd"), page);
                 WriteStreamInt32(d, 1);
             }));
    }
    WriteDataSetSeeds(g_root);
    WriteSavedGraphSeeds(g_root);
    return 0;
}
