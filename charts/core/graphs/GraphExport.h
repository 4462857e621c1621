#pragma once

#include <QString>

#include <functional>

// File names and the overwrite questions of the graphs window's export.

// The export dialog's filter: the six image formats in the order of
// GraphicFileExts.
extern const QString GraphExportFilter;

// The filter index (1-based) that a chart's file name suggests: 1 + the
// place of its lower-case extension in GraphicFileExts, or Stored when the
// name has none of them.
int GraphFilterIndexOf(const QString &FileName, int Stored);
// The extension (".png") of filter index FilterIndex; ".emf" for an index
// outside 1 to 6.
QString GraphExportExtension(int FilterIndex);
// The place (0 EMF ... 5 GIF) of a file name's lower-case extension in
// GraphicFileExts; -1 for any other.
int GraphFileFormatOf(const QString &FileName);
// The file a page is written to: Chosen, with Number (> 0) put before its
// extension when all pages are exported, and with Extension in place of its
// own when the two differ in lower case. "rose.png", 2, ".jpg" gives
// "rose2.jpg".
QString GraphExportFileName(const QString &Chosen, int Number, const QString &Extension);
// "The folder %s already contains a file named %s. Do you want to replace it?"
QString GraphOverwriteQuestion(const QString &FileName);

enum class TOverwriteAnswer
{
    Yes,
    YesToAll,
    No,
    NoToAll,
    Cancel
};

// The export loop without its widgets: which pages are written under which
// names, and which questions are asked.
struct TGraphExportRun
{
    // Whether a file exists.
    std::function<bool(const QString &FileName)> FileExists;
    // The overwrite question for FileName; AllChoices false offers only Yes,
    // No and Cancel.
    std::function<TOverwriteAnswer(const QString &FileName, bool AllChoices)> AskOverwrite;
    // Gives page Page its export file name (every page considered gets one,
    // also when it is skipped).
    std::function<void(int Page, const QString &FileName)> SetFileName;
    // Writes page Page to its file name.
    std::function<void(int Page)> Write;
    // Progress by Count steps.
    std::function<void(int Count)> Step;

    // All pages (0 .. PageCount - 1) or only CurrentPage, under Chosen with
    // the extension of FilterIndex. Answers the number of pages written.
    int Run(const QString &Chosen, int FilterIndex, bool AllPages, int PageCount,
            int CurrentPage) const;
};
