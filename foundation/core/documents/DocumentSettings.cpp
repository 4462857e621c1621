/*
 * Turns the printer and font choices of a window class into comma-joined settings text and back,
 * and matches a stored printer against the installed ones. Malformed numbers fall back to defaults
 * instead of raising an error.
 */
#include "documents/DocumentSettings.h"

#include "values/NumberText.h"

bool DesktopLoading = false;
bool DesktopSaving = false;

TStoredPrinter ParseStoredPrinter(const QString &Text)
{
    TStoredPrinter stored;
    if (Text.isEmpty())
        return stored;
    // Only the first comma separates, so a name may hold commas itself: "2,Office, upstairs" gives
    // index 2 and name "Office, upstairs".
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    const QString number = comma < 0 ? Text : Text.left(comma);
    stored.Name = comma < 0 ? QString() : Text.mid(comma + 1);
    int index = -1;
    // Every negative index means the default printer, so that no stored index
    // (-5, say) reaches outside the printer list.
    stored.Index = TryStrToInt(number, index) && index >= 0 ? index : -1;
    return stored;
}

QString StoredPrinterText(int Index, const QString &Name)
{
    return QString::number(Index) + QLatin1Char(',') + Name;
}

int ChooseStoredPrinter(const TStoredPrinter &Stored, const QStringList &Names, int DefaultIndex)
{
    if (Stored.Index < 0 || Stored.Index >= Names.size())
        return DefaultIndex;
    if (Names.at(Stored.Index) == Stored.Name)
        return Stored.Index;
    // The printer list may have changed order: stored "1,B" against the names B, A fails the check
    // at index 1 and finds B at 0.
    const qsizetype byName = Names.indexOf(Stored.Name);
    return byName >= 0 ? int(byName) : DefaultIndex;
}

QString FontSettingText(const TDRVFont &Font)
{
    return Font.Name + QLatin1Char(',') + QString::number(Font.Size) + QLatin1Char(',')
           + QString::number(Font.Style);
}

void ApplyFontSetting(const QString &Text, TDRVFont &Font)
{
    if (Text.isEmpty())
        return;
    const QStringList items = Text.split(QLatin1Char(','));
    Font.Name = items.at(0);
    int size = 10;
    // A missing item counts like an unreadable one, so a bare font name gets size 10 and style 0.
    if (items.size() < 2 || !TryStrToInt(items.at(1), size))
        size = 10;
    Font.Size = size;
    int style = 0;
    if (items.size() < 3 || !TryStrToInt(items.at(2), style))
        style = 0;
    // The mask drops unknown bits: 19 becomes 3, bold and italic.
    Font.Style = TFontStyles(style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
}
