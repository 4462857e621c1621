/*
 * Builds the text of an error report from the user's description and the program's data.
 * BuildReport rewraps the given lines and then appends the program information, the settings and
 * the contact lines, each guarded by a flag that survives between calls. A later call therefore
 * has to be given the earlier result, or the blocks already marked as added will be absent. Reset
 * clears the flags for the next error.
 */
#include "reporting/ErrorReportBuilder.h"

#include "settings/DRVIniFile.h"
#include "reporting/ReportMail.h"

#include <QSysInfo>

namespace {

// The lowest position a break may take, so that a line is never shorter.
constexpr int MinBreakPosition = 30;

QString Separator()
{
    return QString(ReportSeparatorLength, u'-');
}

} // namespace

void AddWrappedText(QStringList &lines, QString text, int width)
{
    while (text.size() > width) {
        // Positions are 1-based: position p is text[p - 1].
        int breakAt = MinBreakPosition;
        // Scans back from width and keeps the blank or hyphen at the end of the line. With width
        // 50 and blanks at 28 and 45, 70 characters split into 45 and 25; with the blank at 28
        // alone, the break falls at 30 and leaves 40.
        for (int p = width; p > MinBreakPosition; --p) {
            const QChar c = text.at(p - 1);
            if (c == u' ' || c == u'-') {
                breakAt = p;
                break;
            }
        }
        lines << text.left(breakAt);
        text.remove(0, breakAt);
    }
    // Reached with empty text too, so an empty line stays an empty line.
    lines << text;
}

QStringList ReportContactLines()
{
    return {
        QStringLiteral("Dravikon"),
        QStringLiteral("Technical support"),
        QString(),
        QStringLiteral("E-mail: %1").arg(QString::fromLatin1(DefaultReportAddress)),
    };
}

QStringList SettingsDumpLines(const TDRVIniFile &store)
{
    QStringList lines;
    lines << QStringLiteral("[%1]").arg(store.GetFileName());
    store.ReadSectionValues(QString(), lines);
    QStringList sections;
    store.ReadSections(sections);
    for (const QString &section : sections) {
        // Letter case is ignored, so a section named BINARY is left out as well.
        if (section.compare(QLatin1String(ReportSkippedSection), Qt::CaseInsensitive) == 0)
            continue;
        lines << QStringLiteral("[%1]").arg(section);
        QStringList values;
        store.ReadSectionValues(section, values);
        lines << values;
    }
    return lines;
}

void TErrorReportBuilder::Reset()
{
    m_programInfoAdded = false;
    m_settingsAdded = false;
    m_contactAdded = false;
}

QStringList TErrorReportBuilder::BuildReport(const QStringList &memoLines,
                                             const TErrorReportContext &context)
{
    QStringList lines;
    // Technical report and settings lines are appended unwrapped below, so those over 80
    // characters are broken when they come back in on a later call.
    for (const QString &line : memoLines)
        AddWrappedText(lines, line, DescriptionWidth);
    AddProgramInfo(lines, context);
    AddSettingsDump(lines, context);
    AddContactBlock(lines);
    return lines;
}

void TErrorReportBuilder::AddProgramInfo(QStringList &lines, const TErrorReportContext &context)
{
    if (m_programInfoAdded)
        return;
    m_programInfoAdded = true;
    lines << Separator();
    AddWrappedText(lines, context.Msg, ProgramInfoWidth);
    lines << QString();
    // The word size of this build (64-bit on current systems).
    AddWrappedText(lines,
                   QStringLiteral("%1 %2 (%3-bit)")
                       .arg(context.ProgramName, context.VersionText)
                       .arg(QSysInfo::WordSize),
                   ProgramInfoWidth);
    lines << Separator();
    if (!context.Details.isEmpty()) {
        lines << context.Details;
        lines << Separator();
    }
    if (!context.OpenWindows.isEmpty()) {
        lines << QStringLiteral("Open windows:");
        lines << context.OpenWindows;
        lines << Separator();
    }
    // MakeExceptionReport joins its lines with line feeds; splitting restores one list entry per
    // line.
    if (!context.ReportText.isEmpty())
        lines << context.ReportText.split(u'\n');
}

void TErrorReportBuilder::AddSettingsDump(QStringList &lines, const TErrorReportContext &context)
{
    // Without a settings store the flag stays unset, so a later call that has one still adds the
    // block.
    if (m_settingsAdded || !context.Settings)
        return;
    m_settingsAdded = true;
    lines << Separator();
    lines << SettingsDumpLines(*context.Settings);
}

void TErrorReportBuilder::AddContactBlock(QStringList &lines)
{
    if (m_contactAdded)
        return;
    m_contactAdded = true;
    lines << Separator();
    lines << ReportContactLines();
}

QStringList PrintedReportLines(const QStringList &reportLines)
{
    QStringList printed;
    printed << QString() << QString();
    printed << QStringLiteral("   Dravikon Error Report");
    printed << QStringLiteral("   --------------------------------------");
    for (const QString &line : reportLines)
        printed << QStringLiteral("   ") + line;
    return printed;
}
