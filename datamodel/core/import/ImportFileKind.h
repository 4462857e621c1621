#pragma once

#include "exchange/DataFileType.h"

#include <QByteArray>
#include <QString>

// The reader of a file to import follows its content, as the workbook reader
// does between Excel 97 and Excel 2007: a text file chosen under the Excel
// filter (the import dialog's first, default filter) is read as comma text,
// the preview then finding its delimiter; so is UTF-16 or UTF-32 text
// (WideText::EncodingOf). A file chosen under the Excel filter
// that is neither a workbook nor text raises EVexDataCorrupt with a message
// that says which filters to pick, so that no empty preview opens. The file
// is opened as the readers open it (OpenRegularFile), never waiting on a
// named pipe. Other choices, and a file that cannot be read here (no regular
// file among them), keep the chosen type (the reader then says what is wrong).
TDataFileType ImportTypeOfContent(const QString &FileName, TDataFileType Chosen);

// Whether the first bytes of a file are those of an Excel 97 (compound file)
// or Excel 2007 (zip package) workbook.
bool LooksLikeWorkbook(const QByteArray &Head);
// Whether the first bytes of a file read as text: no control bytes but tab,
// line feed, form feed, carriage return, the DOS end-of-file mark and NUL
// bytes, which the text import passes over (8-bit bytes are text in UTF-8 and
// Windows-1252 alike); a head holding NUL bytes is text only with a line end
// and a printable byte (NUL bytes alone, or with control bytes, are a binary
// file's zeroed block).
bool LooksLikeText(const QByteArray &Head);

namespace ImportTexts {
inline const QString NotWorkbookOrText = QStringLiteral(
    "Cannot import \"%1\"\r\n\r\nThe file is neither an Excel workbook nor a text file. Choose the filter of the "
    "program that wrote it (Lotus, Quattro, Symphony, dBase or Paradox) in the Import dialog.");
} // namespace ImportTexts
