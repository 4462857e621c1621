// A 100,000-row Excel 2007 sheet (a row of names, then angles, lengths, times
// of day, labels, weekday numbers) imported as the import preview's OK
// imports it: the workbook read into typed cells, the used area found, the
// typed variables of a data set filled and the circular types suggested.
// Against it the bare work underneath: inflating the sheet part with minizip
// and walking its XML with QXmlStreamReader, nothing kept. Target: the import
// in at most 3x the bare pass; the read alone is printed beside it.
//
// A workbook of one shared text of 256 MB in runs of letters (it inflates
// about 60 times, under the inflation cap) held by 1,000 cells: the text is
// cut to the 32,767 characters a cell holds as it is read, and the read's
// peak memory beyond what the process held before is printed (target: at
// most 64 MB, a few times the cells' 64 kB text and the 4 MB file).
//
// vex_bench_workbookreader --write_data=<folder> writes the workbook as
// <folder>/rows.xlsx for other readers (bench/xlsx_compare.py).
#include "dataset/VexDataSet.h"
#include "import/ImportReading.h"
#include "import/VarTypeGuess.h"
#include "workbook/WorkbookReader.h"
#include "workbook/XlsxWorkbook.h"

#include "RatioReporter.h"
#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <functional>
#include <vector>

namespace {

constexpr int Rows = 100'000;

const QStringList ColumnNames{QStringLiteral("angle"), QStringLiteral("length"), QStringLiteral("time"),
                              QStringLiteral("wind"), QStringLiteral("weekday")};

void WriteWorkbook(const QString &File)
{
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> angle(0, 360), length(0, 100), day(0, 1);
    const QString labels[] = {QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South"),
                              QStringLiteral("West"), QStringLiteral("Calm")};
    TXlsxWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("Data"));
    const int time = book.AddNumberFormat(QStringLiteral("hh:mm:ss"));
    for (int c = 0; c < ColumnNames.size(); ++c)
        book.SetText(sheet, c, 0, ColumnNames[c]);
    for (int r = 1; r <= Rows; ++r) {
        book.SetNumber(sheet, 0, r, angle(random));
        book.SetNumber(sheet, 1, r, length(random));
        book.SetNumber(sheet, 2, r, day(random), time);
        book.SetText(sheet, 3, r, labels[r % 5]);
        book.SetNumber(sheet, 4, r, 1 + r % 7);
    }
    book.SaveToFile(File);
}

struct TBenchFile
{
    QTemporaryDir Dir;
    QString File;
};

const TBenchFile &Bench()
{
    static TBenchFile *bench = [] {
        auto *b = new TBenchFile;
        b->File = b->Dir.filePath(QStringLiteral("rows.xlsx"));
        WriteWorkbook(b->File);
        return b;
    }();
    return *bench;
}

void BM_ReadWorkbook(benchmark::State &state)
{
    const QString file = Bench().File;
    for (auto _ : state) {
        const TCellBook book = ReadWorkbookFile(file);
        benchmark::DoNotOptimize(book.front().CellCount());
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_ImportWorkbookIntoDataSet(benchmark::State &state)
{
    const QString file = Bench().File;
    const FormatSettings formats = FormatSettings::Invariant();
    for (auto _ : state) {
        const TCellBook book = ReadWorkbookFile(file);
        const TImportOptions options;
        TImportRange range = FindDataRange(book.front(), options);
        TVex2Dat data;
        TImportTarget target(&data, nullptr, formats);
        target.Prepare(range, options);
        ImportSheetRows(book.front(), range, options, target);
        GuessVariableTypes(data, formats, [](const QString &) { return false; });
        if (data.GetCaseCount() != Rows || data.GetVariableCount() != ColumnNames.size())
            state.SkipWithError("import read the wrong shape");
        benchmark::DoNotOptimize(data.GetVariable(1));
    }
}
BENCHMARK(BM_ImportWorkbookIntoDataSet)->Unit(benchmark::kMillisecond);

constexpr qint64 HugeTextBytes = qint64(256) << 20;
constexpr int HugeTextCells = 1000;

bool WritePart(zipFile Zip, const char *Name, const std::function<bool(zipFile)> &Write)
{
    zip_fileinfo info{};
    return zipOpenNewFileInZip64(Zip, Name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_COMPRESSION,
                                 1) == ZIP_OK &&
           Write(Zip) && zipCloseFileInZip(Zip) == ZIP_OK;
}

bool WriteBytes(zipFile Zip, const QByteArray &Bytes)
{
    return zipWriteInFileInZip(Zip, Bytes.constData(), unsigned(Bytes.size())) == ZIP_OK;
}

// The part is written a megabyte at a time: the text is never held whole.
bool WriteHugeTextWorkbook(const QString &File)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    zipFile zip = zipOpen64(QFile::encodeName(File).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = WritePart(zip, "xl/workbook.xml", [&](zipFile z) {
        return WriteBytes(z, "<workbook " + ns + "><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    });
    ok = ok && WritePart(zip, "xl/_rels/workbook.xml.rels", [&](zipFile z) {
        return WriteBytes(z, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                             "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                             "</Relationships>");
    });
    ok = ok && WritePart(zip, "xl/worksheets/sheet1.xml", [&](zipFile z) {
        QByteArray rows = "<worksheet " + ns + "><sheetData>";
        for (int r = 1; r <= HugeTextCells; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\" t=\"s\"><v>0</v></c></row>";
        return WriteBytes(z, rows + "</sheetData></worksheet>");
    });
    ok = ok && WritePart(zip, "xl/sharedStrings.xml", [&](zipFile z) {
        std::mt19937 random(20261217);
        std::uniform_int_distribution<int> letter(0, 25), run(100, 200);
        if (!WriteBytes(z, "<sst " + ns + "><si><t>"))
            return false;
        QByteArray block;
        for (qint64 written = 0; written < HugeTextBytes; written += block.size()) {
            block.clear();
            while (block.size() < (1 << 20))
                block += QByteArray(run(random), char('a' + letter(random)));
            if (!WriteBytes(z, block))
                return false;
        }
        return WriteBytes(z, "</t></si></sst>");
    });
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The resident high-water mark starts again from the resident set (Linux's
// /proc/self/clear_refs, value 5).
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ReadHugeSharedText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("huge_text.xlsx"));
    if (!WriteHugeTextWorkbook(file)) {
        state.SkipWithError("cannot write the workbook");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        // Heap the writing freed would otherwise hide the read's own peak.
        malloc_trim(0);
        ResetPeakResident();
        const long before = ResidentKilobytes("VmRSS");
        const TCellBook book = ReadWorkbookFile(file);
        peak = std::max(peak, ResidentKilobytes("VmHWM") - before);
        if (book.front().TextsCut() != HugeTextCells || book.front().Text(0, 0).size() != 32767)
            state.SkipWithError("the text was not cut to a cell's limit");
    }
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1 << 20);
    state.counters["peak_MB"] = double(peak) / 1024;
    if (peak > 64 * 1024)
        state.SkipWithError("the read's peak memory is beyond 64 MB");
}
BENCHMARK(BM_ReadHugeSharedText)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareInflateAndXml(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(Bench().File);
    std::vector<char> chunk(256 * 1024);
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.constData());
        if (!zip || unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
            state.SkipWithError("sheet part not found");
            break;
        }
        QXmlStreamReader xml;
        qint64 tokens = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(zip, chunk.data(), unsigned(chunk.size()))) > 0) {
            xml.addData(QByteArray(chunk.data(), n));
            while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid)
                ++tokens;
        }
        unzCloseCurrentFile(zip);
        unzClose(zip);
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_BareInflateAndXml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const std::string writeFlag = "--write_data=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(writeFlag, 0) == 0) {
            const QString folder = QString::fromLocal8Bit(argv[i] + writeFlag.size());
            WriteWorkbook(folder + QStringLiteral("/rows.xlsx"));
            std::printf("%s/rows.xlsx\n", qPrintable(folder));
            return 0;
        }
    Bench();
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"xlsx import into a data set / bare pass", "BM_ImportWorkbookIntoDataSet",
                                     "BM_BareInflateAndXml", 3.0},
                                    {"xlsx read alone / bare inflate and XML pass", "BM_ReadWorkbook",
                                     "BM_BareInflateAndXml", 0}});
}
