#pragma once

#include <QStringList>

// Writes the notes as a text file: each line followed by CR LF, in
// Windows-1252 when every character fits, else UTF-8. The file is made by
// the safe save (TDRVFileStream), the old one intact when anything fails
// (which raises the file error).
void SaveNotesFile(const QString &FileName, const QStringList &Lines);
