#pragma once

#include <QStringList>

// The notes about the open data: one string per line. They live for the
// whole run, desktop files save them, and the notepad shows and edits them
// (a closed notepad keeps them here).
extern QStringList NotesLines;
// The notes hold edits that no desktop file holds yet. A closing notepad
// leaves its mark here and the next one starts from it, so that closing,
// hiding or showing the notepad never drops unsaved notes; the desktop clears
// it when it saves, restores or closes the notes.
extern bool NotesModified;

// The notes as one text, lines joined by "\n" (the notepad's line break).
QString NotesText(const QStringList &Lines);
// The lines of a text with "\n" line breaks.
QStringList NotesTextLines(const QString &Text);
