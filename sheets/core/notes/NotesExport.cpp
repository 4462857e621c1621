/*
 * Builds the whole text in memory first, so that one encoding serves the entire file, then commits
 * it.
 */
#include "notes/NotesExport.h"

#include "storage/AnsiTextStream.h"
#include "text/Text8Codec.h"

void SaveNotesFile(const QString &FileName, const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines)
        text += line + QStringLiteral("\r\n");
    TAnsiTextStream out(FileName, fmCreate);
    out.WriteRaw(Text8::Encode(text));
    out.Commit();
}
