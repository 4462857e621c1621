#include "XlsxParts.h"

#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <utility>
#include <vector>

namespace {

const QByteArray Namespaces = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray RelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

bool WriteParts(const QString &File, const std::vector<std::pair<QByteArray, QByteArray>> &Parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(File).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &[name, data] : Parts) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_BEST_COMPRESSION, 1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

bool WriteXlsx(const QString &File, const QByteArray &SheetData, const QByteArray &SharedStrings)
{
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + RelationshipType + "worksheet\" "
                      "Target=\"worksheets/sheet1.xml\"/>";
    if (!SharedStrings.isEmpty())
        rels += "<Relationship Id=\"rId2\" Type=\"" + RelationshipType + "sharedStrings\" "
                "Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    std::vector<std::pair<QByteArray, QByteArray>> parts{
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + Namespaces +
                                "><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet " + Namespaces + "><sheetData>" + SheetData + "</sheetData></worksheet>"},
    };
    if (!SharedStrings.isEmpty())
        parts.push_back({"xl/sharedStrings.xml",
                         "<?xml version=\"1.0\"?><sst " + Namespaces + ">" + SharedStrings + "</sst>"});
    return WriteParts(File, parts);
}

QByteArray MakeXlsx(const QByteArray &SheetData, const QByteArray &SharedStrings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    if (!WriteXlsx(file, SheetData, SharedStrings))
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
