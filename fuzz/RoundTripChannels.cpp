#include "RoundTripChannels.h"

#include <QRegularExpression>

#include <optional>

namespace {

// A state line split into its owner ("variable 2 ", "subgrouping " or
// nothing for the data set's own lines), its key and its value.
struct TStateLine
{
    QString Owner;
    QString Key;
    QString Value;
};

TStateLine Split(const QString &Line)
{
    static const QRegularExpression pattern(QStringLiteral("^(variable \\d+ |subgrouping (?!: ))?([^:]+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(Line);
    if (!match.hasMatch())
        return {QString(), Line, QString()};
    return {match.captured(1), match.captured(2), match.captured(3)};
}

// The state shows a tab, CR and LF as \u{9}, \u{d} and \u{a}.
QString LineBreaksAsBlanks(QString Text)
{
    Text.replace(QStringLiteral("\\u{d}"), QStringLiteral(" "));
    Text.replace(QStringLiteral("\\u{a}"), QStringLiteral(" "));
    return Text;
}

// Of a quoted state value: the blanks and tabs before the closing quote dropped.
QString TrailingBlanksDropped(QString Text)
{
    Text.chop(1);
    for (;;) {
        if (Text.endsWith(QLatin1Char(' ')))
            Text.chop(1);
        else if (Text.endsWith(QStringLiteral("\\u{9}")))
            Text.chop(5);
        else
            break;
    }
    return Text + QLatin1Char('"');
}

QString ControlsAsBlanks(QString Text)
{
    return LineBreaksAsBlanks(Text.replace(QStringLiteral("\\u{9}"), QStringLiteral(" ")));
}

// A stored -0.0 as the state shows it.
const QString NegativeZero = QStringLiteral("0 [8000000000000000]");

bool IsCase(const TStateLine &Line)
{
    return Line.Key.startsWith(QStringLiteral("case "));
}

// Every channel leaves out what belongs to the window or the session rather
// than to the data: the file name and its lock, the read-only flag, the
// modified count, the variables the dialogs remember, the selection flags
// and the filter (each variable's comparison, the filter variable and
// whether the filter is on) — a loaded file, a pasted block or an undo
// stream starts without them, and the undo items keep them apart.
bool IsSessionLine(const TStateLine &Line)
{
    static const QStringList session{QStringLiteral("file"),
                                     QStringLiteral("read-only"),
                                     QStringLiteral("selected variable"),
                                     QStringLiteral("second variable"),
                                     QStringLiteral("weight variable"),
                                     QStringLiteral("filter variable"),
                                     QStringLiteral("selected"),
                                     QStringLiteral("filter"),
                                     QStringLiteral("lunar time zone")};
    return session.contains(Line.Key);
}

// The binary stream carries the title and every variable whole (name, type,
// decimals, values, group width, subgroup labels, time zone), not the links
// between variables: the vector pairs, the subgrouping and whether a
// grouping was confirmed are kept apart by the undo items that write it.
std::optional<QString> StreamLine(const TStateLine &Line, const QString &Text)
{
    if (Line.Owner.startsWith(QStringLiteral("subgrouping")) || Line.Key == QStringLiteral("subgrouping") ||
        Line.Key == QStringLiteral("pair"))
        return std::nullopt;
    if (Line.Key == QStringLiteral("grouping"))
        return Line.Owner + Line.Key + QStringLiteral(": ") + Line.Value.section(QStringLiteral(" confirmed"), 0, 0);
    return Text;
}

// The data file carries the title on its first line (a line break in it
// becomes a blank, and the reader drops the blanks and tabs that end the
// line, so a title's own trailing blanks are not carried), names, types
// with the confirmed group width and the time zone (the one suffix of a
// lunar type: its grouping is not carried), subgroup labels, values, the
// subgrouping and the vector pairs. A missing and a blank case are both
// written ".", a zero is written without its sign (the number text writes
// either zero "0"), and the decimals are the data editor's, not the file's.
std::optional<QString> DataFileLine(const TStateLine &Line, const QString &Text, bool Lunar)
{
    if (Line.Key == QStringLiteral("decimals"))
        return std::nullopt;
    if (Line.Key == QStringLiteral("title"))
        return QStringLiteral("title: ") + TrailingBlanksDropped(LineBreaksAsBlanks(Line.Value));
    if (Line.Key == QStringLiteral("grouping") && (Lunar || Line.Value.endsWith(QStringLiteral("confirmed 0"))))
        return Line.Owner + QStringLiteral("grouping: not confirmed");
    if (IsCase(Line) && Line.Value == QStringLiteral("blank"))
        return Line.Owner + Line.Key + QStringLiteral(": missing");
    if (IsCase(Line) && Line.Value == NegativeZero)
        return Line.Owner + Line.Key + QStringLiteral(": 0 [0000000000000000]");
    return Text;
}

// The clipboard carries names and cases as the tab-separated text the user
// sees (a tab or line break inside a field becomes a blank, so that the
// block keeps its shape; missing and blank are both an empty field) and the
// types in its private block. The cases are compared with the data set's
// own texts entered again (the caller makes that data set): a number comes
// back as shown, to the variable's decimals. The title, the decimals, the grouping and
// the links stay with the data set; a pasted subgroup variable numbers its
// labels in the order the cases name them.
std::optional<QString> ClipboardLine(const TStateLine &Line, const QString &Text)
{
    if (Line.Key == QStringLiteral("title") || Line.Key == QStringLiteral("decimals") ||
        Line.Key == QStringLiteral("grouping") || Line.Key == QStringLiteral("pair") ||
        Line.Key == QStringLiteral("labels") || Line.Key == QStringLiteral("subgrouping") ||
        Line.Owner.startsWith(QStringLiteral("subgrouping")))
        return std::nullopt;
    if (!IsCase(Line))
        return Text;
    if (Line.Value == QStringLiteral("blank"))
        return Line.Owner + Line.Key + QStringLiteral(": missing");
    static const QRegularExpression subgroupCase(QStringLiteral("^-?\\d+ (\".*\")$"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    QString value = Line.Value;
    if (const QRegularExpressionMatch match = subgroupCase.match(value); match.hasMatch())
        value = match.captured(1);
    return Line.Owner + Line.Key + QStringLiteral(": ") + ControlsAsBlanks(value);
}

} // namespace

QStringList CarriedLines(TRoundTripChannel Channel, const TDataSetState &State)
{
    QStringList lines;
    bool lunar = false;
    for (const QString &text : State.Lines) {
        const TStateLine line = Split(text);
        // The class comes first among a variable's lines.
        if (line.Key == QStringLiteral("class"))
            lunar = line.Value == QStringLiteral("TVexLunar");
        if (IsSessionLine(line))
            continue;
        std::optional<QString> carried;
        switch (Channel) {
        case TRoundTripChannel::Stream:
            carried = StreamLine(line, text);
            break;
        case TRoundTripChannel::DataFile:
            carried = DataFileLine(line, text, lunar);
            break;
        case TRoundTripChannel::Clipboard:
            carried = ClipboardLine(line, text);
            break;
        }
        if (carried)
            lines << *carried;
    }
    return lines;
}

QString RoundTripDifference(TRoundTripChannel Channel, const TDataSetState &Before, const TDataSetState &After)
{
    // The modified count is the session's too.
    return DataSetStateDifference({CarriedLines(Channel, Before), 0}, {CarriedLines(Channel, After), 0});
}
