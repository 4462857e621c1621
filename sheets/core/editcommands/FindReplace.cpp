#include "editcommands/FindReplace.h"

#include "cycles/CompassPoints.h"
#include "dataset/VexDataSet.h"
#include "prefs/EntryChecks.h"
#include "variables/VexCompass.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

void TFindState::Begin(int ActiveCol, int ActiveRow)
{
    SearchStart = {ActiveCol, std::max(ActiveRow, EditorFirstCaseRow)};
    Found = NotFoundCell;
    SearchedAll = false;
}

void TFindState::Reset()
{
    Found = NotFoundCell;
    SearchStart = NotFoundCell;
    SearchedAll = false;
}

TSheetBlock SearchAreaOf(const std::optional<TSheetBlock> &Selection, int ColCount, int SheetRowCount)
{
    if (Selection)
        return CommandBlock(Selection, 0, 0, ColCount, SheetRowCount);
    return {1, EditorFirstCaseRow, ColCount, SheetRowCount};
}

TSearchResult FindStep(const TSearchCells &Cells, TFindState &State, const TFindQuery &Query, int ActiveCol,
                       int ActiveRow)
{
    return FindStep(Cells, State, Query, ActiveCol, ActiveRow, TCellMatcher(Query.FindText, Query.Options));
}

TSearchResult FindStep(const TSearchCells &Cells, TFindState &State, const TFindQuery &Query, int ActiveCol,
                       int ActiveRow, const TCellMatcher &Matcher)
{
    TSearchRequest request;
    request.Area = Query.Area;
    request.FoundExists = State.HasFoundCell();
    request.Origin = request.FoundExists ? State.Found : TSheetCell{ActiveCol, ActiveRow};
    request.SearchStart = State.SearchStart;
    request.FindText = Query.FindText;
    request.Options = Query.Options;
    const TSearchResult result = SearchCells(Cells, request, Matcher);
    State.Found = result.Cell;
    State.SearchedAll = result.SearchedAll;
    return result;
}

namespace {

template <typename Names> std::optional<QString> NameEqualTo(const Names &List, const QString &Text)
{
    for (const QString &name : List) {
        if (!name.isEmpty() && name.compare(Text, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

std::optional<QString> WhenValid(bool Valid, const QString &Text)
{
    return Valid ? std::optional<QString>(Text) : std::nullopt;
}

} // namespace

std::optional<QString> ValidReplacementText(const TVexVariable &V, const QString &Text)
{
    const FormatSettings &fs = V.Formats();
    switch (V.GetVarType()) {
    case vtAngles:
    case vtAxial:
        return WhenValid(IsValidAngleText(Text, fs), Text);
    case vtCircProport:
        return WhenValid(IsValidProportionText(Text, fs), Text);
    case vtCircPercent:
        return WhenValid(IsValidPercentText(Text, fs), Text);
    case vtTime:
        return WhenValid(IsValidTimeText(Text, fs), Text);
    case vtDayOfWeek:
        return NameEqualTo(fs.LongDayNames, Text);
    case vtMonthOfYear:
        return NameEqualTo(fs.LongMonthNames, Text);
    case vtWeekOfYear:
        return WhenValid(IsValidWeekText(Text), Text);
    case vtDayOfYear:
        return WhenValid(IsValidDayOfYearText(Text), Text);
    case vtCompass:
        return NameEqualTo(TVexCompass::Compass().Abbrevs, Text);
    case vtDate:
    case vtLunar:
        return WhenValid(IsValidDateText(Text, fs), Text);
    case vtLinear:
        return WhenValid(IsFloatText(Text, fs), Text);
    case vtLabel:
    case vtSubgroup:
        return Text;
    case vtUnknown:
        break;
    }
    return std::nullopt;
}

TCellReplacement ReplacementFor(const TVexVariable &V, std::int32_t Case, const TFindQuery &Query)
{
    TShownTextPreview preview(V);
    return ReplacementFor(V, Case, Query, preview);
}

TCellReplacement ReplacementFor(const TVexVariable &V, std::int32_t Case, const TFindQuery &Query,
                                TShownTextPreview &Preview)
{
    TCellReplacement r;
    const QString shown = V.GetDisplayText(Case);
    const QString text = ReplacedText(shown, Query.FindText, Query.ReplaceText, Query.Options);
    if (text.isEmpty()) {
        r.Valid = true;
        return r;
    }
    if (std::optional<QString> kept = ReplacementKeepingHiddenText(V, Case, shown, text, Query.FindText,
                                                                   Query.ReplaceText, Query.Options, Preview)) {
        r.Text = *kept;
        r.Valid = true;
        return r;
    }
    if (std::optional<QString> valid = ValidReplacementText(V, text)) {
        r.Text = *valid;
        r.Valid = true;
    } else {
        r.Text = text;
    }
    return r;
}

int ReplaceAllCells(TVex2Dat &Data, TFindState &State, const TFindQuery &Query)
{
    const TDataSetCells cells(Data);
    const TCellMatcher matcher(Query.FindText, Query.Options);
    // One preview per column, made when the scan enters it.
    const TVexVariable *previewed = nullptr;
    std::unique_ptr<TShownTextPreview> preview;
    int count = 0;
    while (State.HasFoundCell() && !State.SearchedAll) {
        TVexVariable *v = Data.GetVariable(State.Found.Col);
        const std::int32_t c = State.Found.Row - EditorHeaderRows;
        if (v) {
            if (v != previewed) {
                preview = std::make_unique<TShownTextPreview>(*v);
                previewed = v;
            }
            const TCellReplacement r = ReplacementFor(*v, c, Query, *preview);
            if (r.Empties()) {
                v->ClearValue(c);
                ++count;
            } else if (r.Valid) {
                v->SetAsString(c, r.Text);
                ++count;
            }
        }
        FindStep(cells, State, Query, State.Found.Col, State.Found.Row, matcher);
    }
    return count;
}

QPoint FindDialogPosition(const QString &Stored, const QSize &Screen)
{
    const int defaultX = (Screen.width() / 4) * 2;
    const int defaultY = int(std::nearbyint((Screen.height() / 4) * 2.5));
    const QStringList parts = Stored.split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    int x = parts.size() == 2 ? parts[0].trimmed().toInt(&okX) : 0;
    int y = parts.size() == 2 ? parts[1].trimmed().toInt(&okY) : 0;
    if (!okX || x < 0 || x > Screen.width())
        x = defaultX;
    if (!okY || y < 0 || y > Screen.height())
        y = defaultY;
    return {x, y};
}

QString FindDialogPositionText(const QPoint &Position)
{
    return QStringLiteral("%1,%2").arg(Position.x()).arg(Position.y());
}
