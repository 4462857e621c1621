/*
 * Holds the shared notes and converts between lines and text; an empty text gives no lines, not
 * one empty line.
 */
#include "notes/NotesLines.h"

QStringList NotesLines;
bool NotesModified = false;

namespace {

const QChar LineBreak = QLatin1Char('\n');

} // namespace

QString NotesText(const QStringList &Lines)
{
    return Lines.join(LineBreak);
}

QStringList NotesTextLines(const QString &Text)
{
    if (Text.isEmpty())
        return {};
    return Text.split(LineBreak);
}
