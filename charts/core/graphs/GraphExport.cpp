/*
 * Works out the file names of exported graph pages and runs the export loop. A filter index is the
 * 1-based place of an extension in GraphicFileExts, and the functions here convert between names,
 * extensions and that index. Run builds each page's name from them and leaves asking, writing and
 * progress to the callbacks of TGraphExportRun; of these only Step may be unset.
 */
#include "graphs/GraphExport.h"

#include "drawing/ChartNames.h"

#include <QFileInfo>

const QString GraphExportFilter = QStringLiteral(
    "Enhanced Metafile (*.emf)|*.emf|Windows Metafile (*.wmf)|*.wmf|Windows Bitmap (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png|JPEG (*.jpg)|*.jpg|Compuserve GIF (*.gif)|*.gif");

namespace {

// The extension of a file name with its dot, as typed; empty without one.
QString ExtensionOf(const QString &FileName)
{
    // The folder is dropped first, so that a dot in "a.b/rose" does not count as the start of an
    // extension.
    const QString name = QFileInfo(FileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Steps of the progress during an all-pages export.
constexpr int kProgressStride = 10;

} // namespace

int GraphFileFormatOf(const QString &FileName)
{
    return int(GraphicFileExts.indexOf(ExtensionOf(FileName).toLower()));
}

int GraphFilterIndexOf(const QString &FileName, int Stored)
{
    // An unknown extension gives -1 and so index 0, which no filter has.
    const int index = 1 + GraphFileFormatOf(FileName);
    return index == 0 ? Stored : index;
}

QString GraphExportExtension(int FilterIndex)
{
    if (FilterIndex < 1 || FilterIndex > GraphicFileExts.size())
        return GraphicFileExts.first();
    return GraphicFileExts.at(FilterIndex - 1);
}

QString GraphExportFileName(const QString &Chosen, int Number, const QString &Extension)
{
    const QString extension = ExtensionOf(Chosen);
    // Whatever follows the last dot is replaced: "rose.v2" has the stem "rose".
    QString stem = Chosen.left(Chosen.size() - extension.size());
    if (Number > 0)
        stem += QString::number(Number);
    // An extension typed as ".PNG" is kept for ".png". Extension itself must be in lower case to
    // match.
    return stem + (extension.toLower() == Extension ? extension : Extension);
}

QString GraphOverwriteQuestion(const QString &FileName)
{
    const QFileInfo info(FileName);
    return QStringLiteral(
               "The folder %1 already contains a file named %2. Do you want to replace it?")
        .arg(info.absolutePath(), info.fileName());
}

int TGraphExportRun::Run(const QString &Chosen, int FilterIndex, bool AllPages, int PageCount,
                         int CurrentPage) const
{
    const QString extension = GraphExportExtension(FilterIndex);
    int written = 0;
    if (!AllPages) {
        if (CurrentPage < 0 || CurrentPage >= PageCount)
            return 0;
        const QString name = GraphExportFileName(Chosen, 0, extension);
        // The page gets its name before the question, so it keeps it when the answer is not Yes.
        SetFileName(CurrentPage, name);
        if (FileExists(name) && AskOverwrite(name, false) != TOverwriteAnswer::Yes)
            return 0;
        Write(CurrentPage);
        return 1;
    }
    bool yesToAll = false;
    bool noToAll = false;
    for (int page = 0; page < PageCount; ++page) {
        // With 25 pages this reports before pages 0, 10 and 20.
        if (page % kProgressStride == 0 && Step)
            Step(kProgressStride);
        const QString name = GraphExportFileName(Chosen, page + 1, extension);
        SetFileName(page, name);
        if (FileExists(name)) {
            // Skips only pages whose file exists; the others are still written.
            if (noToAll)
                continue;
            if (!yesToAll) {
                const TOverwriteAnswer answer = AskOverwrite(name, true);
                // Pages written before the cancel stay and are counted.
                if (answer == TOverwriteAnswer::Cancel)
                    break;
                if (answer == TOverwriteAnswer::No)
                    continue;
                if (answer == TOverwriteAnswer::NoToAll) {
                    noToAll = true;
                    continue;
                }
                // A plain Yes leaves this false, so the next existing file is asked about again.
                yesToAll = answer == TOverwriteAnswer::YesToAll;
            }
        }
        Write(page);
        ++written;
    }
    return written;
}
