#pragma once

#include "editcommands/CellSearch.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TVexVariable;

// Find and replace match the texts the data editor shows, which leave out
// what its display settings hide: digits beyond the shown decimals, the
// seconds of times, the century of a two-digit year. A replacement stored
// from the shown text would lose them; these keep them.

// Case I of V with nothing hidden: numbers (in the user's units) to 15
// significant digits, times with seconds, dates with four-digit years (and
// months by number, as the editor shows them). Any other kind, and a missing
// or blank case, give the shown text.
QString FullPrecisionText(const TVexVariable &V, std::int32_t I);

// What the data editor would show of texts stored in a variable of V's kind,
// and what their cells would hold, found by storing each into a one-case
// variable of that kind, made once.
class TShownTextPreview
{
public:
    explicit TShownTextPreview(const TVexVariable &V);
    ~TShownTextPreview();
    TShownTextPreview(const TShownTextPreview &) = delete;
    TShownTextPreview &operator=(const TShownTextPreview &) = delete;

    // The shown text of Text once stored; empty when it stores nothing (or
    // for a kind without a class).
    QString ShownText(const QString &Text);
    // The cell text of Text once stored (GetCellText: times "hhmmss", dates
    // "MMDDYYYY", list entries by number), as the editor loads a case.
    QString CellText(const QString &Text);

private:
    // Case 1 holds Text; false when it cannot.
    bool Store(const QString &Text);

    std::unique_ptr<TVexVariable> m_scratch;
};

// The replacement made on case I's full-precision text, when it keeps what
// the display hides and still shows exactly what the replacement of the shown
// text (ShownResult) would show: 1.23456 shown 1.235 with "1" -> "2" gives
// 2.23456 (shown 2.235), 12:30:45 shown 12:30 with "12" -> "13" gives
// 13:30:45. None when the cell shows nothing hidden, when the find text
// matched only in the rounding ("5" -> "7" on 1.235 must show 1.237, which
// the full text cannot give), or when the result is no valid entry; the
// caller then stores ShownResult.
std::optional<QString>
ReplacementKeepingHiddenText(const TVexVariable &V, std::int32_t I, const QString &Shown,
                             const QString &ShownResult, const QString &FindText,
                             const QString &ReplaceText, const TSearchOptions &Options,
                             TShownTextPreview &Preview);
