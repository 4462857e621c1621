#include "chart/LegendNameFit.h"

#include <algorithm>
#include <vector>

namespace {

using TTextWidth = std::function<int(const QString &)>;

const QString Ellipsis(QChar(0x2026));

// The largest n in 0..Limit for which Fits(n) holds, Fits holding up to some
// n and not beyond it; 0 when it holds for none.
qsizetype Longest(qsizetype Limit, const std::function<bool(qsizetype)> &Fits)
{
    qsizetype lo = 0;
    qsizetype hi = Limit;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (Fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// A cut before Cut that does not split a surrogate pair.
qsizetype CutBefore(const QString &Text, qsizetype Cut)
{
    return Cut > 0 && Cut < Text.size() && Text[Cut - 1].isHighSurrogate() ? Cut - 1 : Cut;
}

// The first Count characters of Text without the blanks at its end.
qsizetype HeadLength(const QString &Text, qsizetype Count)
{
    while (Count > 0 && Text[Count - 1].isSpace())
        --Count;
    return Count;
}

// The start of the word that holds the character at At (a blank belongs to
// the word before it).
qsizetype WordStart(const QString &Text, qsizetype At)
{
    while (At > 0 && !Text[At - 1].isSpace())
        --At;
    return At;
}

// The end of the word that holds the character at At.
qsizetype WordEnd(const QString &Text, qsizetype At)
{
    while (At < Text.size() && !Text[At].isSpace())
        ++At;
    return At;
}

qsizetype CommonStart(const QString &A, const QString &B)
{
    const qsizetype n = std::min(A.size(), B.size());
    qsizetype i = 0;
    while (i < n && A[i] == B[i])
        ++i;
    return i;
}

qsizetype CommonEnd(const QString &A, const QString &B)
{
    const qsizetype n = std::min(A.size(), B.size());
    qsizetype i = 0;
    while (i < n && A[A.size() - 1 - i] == B[B.size() - 1 - i])
        ++i;
    return i;
}

// How many characters of Text's beginning stand before the ellipsis when it
// is cut at its end to Width.
qsizetype EndCut(const QString &Text, int Width, const TTextWidth &TextWidth)
{
    const qsizetype n = Longest(Text.size(), [&](qsizetype k) {
        return TextWidth(Text.left(k).trimmed() + Ellipsis) <= Width;
    });
    return CutBefore(Text, n);
}

// Text's beginning, an ellipsis and Text from TailStart on, the tail whole
// and the beginning as long as fits; empty when the tail does not fit.
QString ElideMiddle(const QString &Text, qsizetype TailStart, int Width, const TTextWidth &TextWidth)
{
    const QString tail = Text.mid(CutBefore(Text, TailStart));
    if (TextWidth(Ellipsis + tail) > Width)
        return {};
    const qsizetype n = Longest(TailStart, [&](qsizetype k) {
        return TextWidth(Text.left(k).trimmed() + Ellipsis + tail) <= Width;
    });
    return Text.left(CutBefore(Text, n)).trimmed() + Ellipsis + tail;
}

// As much of Text from Start on as fits between two ellipses (none before
// it at the beginning); empty when no character fits.
QString ElideAround(const QString &Text, qsizetype Start, int Width, const TTextWidth &TextWidth)
{
    const QString lead = Start > 0 ? Ellipsis : QString();
    const qsizetype n = Longest(Text.size() - Start, [&](qsizetype k) {
        return TextWidth(lead + Text.mid(Start, k).trimmed() + Ellipsis) <= Width;
    });
    if (n == 0)
        return {};
    return lead + Text.mid(Start, CutBefore(Text, Start + n) - Start).trimmed() + Ellipsis;
}

// Name (too wide) cut to Width so that it keeps the word in which it first
// differs from every other name, or else the one in which it last differs:
// SameStart and SameEnd are the most characters it shares with another name
// at its beginning and at its end.
QString ElideApart(const QString &Name, qsizetype SameStart, qsizetype SameEnd, int Width,
                   const TTextWidth &TextWidth)
{
    const qsizetype cut = EndCut(Name, Width, TextWidth);
    const QString atEnd = Name.left(cut).trimmed() + Ellipsis;
    if (HeadLength(Name, cut) >= WordEnd(Name, SameStart))
        return atEnd;
    if (SameEnd < Name.size()) {
        const qsizetype last = Name.size() - 1 - SameEnd;
        for (const qsizetype start : {WordStart(Name, last), last})
            if (const QString middle = ElideMiddle(Name, start, Width, TextWidth); !middle.isEmpty())
                return middle;
    }
    if (SameStart < Name.size()) {
        for (const qsizetype start : {WordStart(Name, SameStart), SameStart})
            if (const QString around = ElideAround(Name, start, Width, TextWidth); !around.isEmpty())
                return around;
    }
    return atEnd;
}

// Whether Shown, a name cut with ellipses, could have been cut from Name:
// its pieces between the ellipses stand in Name in their order, the first at
// Name's beginning unless an ellipsis stands before it, the last at its end
// unless one stands after it.
bool CouldBeCutFrom(const QString &Shown, const QString &Name)
{
    const QStringList pieces = Shown.split(Ellipsis);
    if (pieces.size() < 2)
        return Shown == Name;
    if (!Name.startsWith(pieces.first()) || !Name.endsWith(pieces.last()))
        return false;
    qsizetype from = pieces.first().size();
    const qsizetype until = Name.size() - pieces.last().size();
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        from = Name.indexOf(pieces[i], from);
        if (from < 0)
            return false;
        from += pieces[i].size();
    }
    return from <= until;
}

bool ReadsAsAnother(const QString &Shown, const QString &Name, const QStringList &Names)
{
    return std::any_of(Names.begin(), Names.end(), [&](const QString &other) {
        return other != Name && CouldBeCutFrom(Shown, other);
    });
}

// Name cut to Width in the first way Takes accepts: its beginning and a tail
// from one of its words on, else the words around one of its word starts
// between ellipses, those nearest its first difference (SameStart) first;
// empty when no such cut fits.
QString ElideAcceptedCut(const QString &Name, qsizetype SameStart, int Width, const TTextWidth &TextWidth,
                         const std::function<bool(const QString &)> &Takes)
{
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at < Name.size(); ++at)
        if (!Name[at].isSpace() && (at == 0 || Name[at - 1].isSpace()))
            starts.push_back(at);
    const qsizetype first = WordStart(Name, std::min(SameStart, Name.size()));
    for (auto tail = starts.rbegin(); tail != starts.rend(); ++tail)
        if (const QString middle = ElideMiddle(Name, *tail, Width, TextWidth);
            !middle.isEmpty() && Takes(middle))
            return middle;
    std::stable_partition(starts.begin(), starts.end(), [first](qsizetype at) { return at <= first; });
    std::reverse(starts.begin(), std::find_if(starts.begin(), starts.end(), [first](qsizetype at) { return at > first; }));
    for (const qsizetype start : starts)
        if (const QString around = ElideAround(Name, start, Width, TextWidth);
            !around.isEmpty() && Takes(around))
            return around;
    return {};
}

} // namespace

QString ElideEnd(const QString &Text, int Width, const TTextWidth &TextWidth)
{
    if (TextWidth(Text) <= Width)
        return Text;
    return Text.left(EndCut(Text, Width, TextWidth)).trimmed() + Ellipsis;
}

QStringList ElideNamesApart(const QStringList &Names, int Width, const TTextWidth &TextWidth)
{
    QStringList shown;
    shown.reserve(Names.size());
    std::vector<qsizetype> sameStarts(Names.size(), 0);
    for (qsizetype i = 0; i < Names.size(); ++i) {
        const QString &name = Names[i];
        if (TextWidth(name) <= Width) {
            shown.append(name);
            continue;
        }
        qsizetype sameStart = 0;
        qsizetype sameEnd = 0;
        for (const QString &other : Names) {
            if (other == name)
                continue;
            sameStart = std::max(sameStart, CommonStart(name, other));
            sameEnd = std::max(sameEnd, CommonEnd(name, other));
        }
        sameStarts[i] = sameStart;
        QString cut = ElideApart(name, sameStart, sameEnd, Width, TextWidth);
        // Where a name holds another's words with one more among them, the
        // cut above can keep only words both hold: another cut that no other
        // name could give is taken then.
        if (ReadsAsAnother(cut, name, Names))
            if (const QString apart = ElideAcceptedCut(name, sameStart, Width, TextWidth,
                                                       [&](const QString &t) { return !ReadsAsAnother(t, name, Names); });
                !apart.isEmpty())
                cut = apart;
        shown.append(cut);
    }
    // Too narrow for a cut that only one name could give: at least no two
    // names that differ read the same.
    for (qsizetype i = 0; i < Names.size(); ++i) {
        const auto alike = [&](const QString &Text) {
            for (qsizetype j = 0; j < Names.size(); ++j)
                if (j != i && Names[j] != Names[i] && shown[j] == Text)
                    return true;
            return false;
        };
        if (!alike(shown[i]))
            continue;
        if (const QString apart = ElideAcceptedCut(Names[i], sameStarts[i], Width, TextWidth,
                                                   [&](const QString &t) { return !alike(t); });
            !apart.isEmpty())
            shown[i] = apart;
    }
    return shown;
}
