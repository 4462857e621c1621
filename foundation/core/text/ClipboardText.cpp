/*
 * Fetches the clipboard's plain text and measures it as a grid of lines and tab-separated columns.
 * GetClipboardRowsCols chains the other two functions and stops early when there is no text.
 */
#include "text/ClipboardText.h"

#include "base/VexExceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool CopyClipboardText(QString &block)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText())
        return false;
    block = data->text();
    return true;
}

void SplitRowsCols(const QString &text, int &rows, int &cols, QStringList &list)
{
    list.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        list << text.mid(start, end - start);
        // Stepping onto the LF lets start move past both characters; otherwise CR LF would add an
        // empty line.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    rows = static_cast<int>(list.size());
    // Only the first line sets the width: two lines "a", tab, "b" and "c" give cols 2, and empty
    // text gives rows 0 and cols 1.
    cols = list.isEmpty() ? 1 : static_cast<int>(list.first().count(QLatin1Char('\t'))) + 1;
}

void GetClipboardRowsCols(int &rows, int &cols, QStringList *list)
{
    if (list == nullptr)
        throw EVexError(QStringLiteral("GetClipboardRowsCols received a nil stringlist"));
    QString text;
    if (!CopyClipboardText(text))
        return;
    SplitRowsCols(text, rows, cols, *list);
}
