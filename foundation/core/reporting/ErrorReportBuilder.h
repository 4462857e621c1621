#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDRVIniFile;

// The text of an error report as the user sees, sends, copies and prints it:
// the user's description followed, once each, by the program information, the
// settings and the maker's contact lines.

// Appends text to lines, broken into lines of at most width characters where
// possible: each break falls after the last blank or hyphen at or before
// position width but after position 30, or at position 30 when there is none.
void AddWrappedText(QStringList &lines, QString text, int width);

inline constexpr int ReportSeparatorLength = 30;
inline constexpr int DescriptionWidth = 80;
inline constexpr int ProgramInfoWidth = 50;
// Settings sections that hold binary blocks and stay out of reports.
inline constexpr char ReportSkippedSection[] = "Binary";

// The maker's contact block. The values are the maker's to set.
QStringList ReportContactLines();

// The settings store as a report lists it: "[" + the store's name + "]" with
// its own values as Name=Value lines, then "[" + section + "]" and the values
// of every section except "Binary".
QStringList SettingsDumpLines(const TDRVIniFile &store);

struct TErrorReportContext
{
    QString Msg;            // the error message
    QString ProgramName;
    QString VersionText;
    QStringList Details;    // the data set's summary lines, may be empty
    QStringList OpenWindows; // captions of the open document windows
    QString ReportText;     // the technical report, may be empty
    const TDRVIniFile *Settings = nullptr;
};

// Builds the report into the lines of the description memo. Each block is
// added once for one error; Reset starts over for the next error.
class TErrorReportBuilder
{
public:
    void Reset();
    // Rewraps the description (every line at 80) and adds what is missing.
    QStringList BuildReport(const QStringList &memoLines, const TErrorReportContext &context);

    bool ProgramInfoAdded() const { return m_programInfoAdded; }
    bool SettingsAdded() const { return m_settingsAdded; }
    bool ContactAdded() const { return m_contactAdded; }

private:
    void AddProgramInfo(QStringList &lines, const TErrorReportContext &context);
    void AddSettingsDump(QStringList &lines, const TErrorReportContext &context);
    void AddContactBlock(QStringList &lines);

    bool m_programInfoAdded = false;
    bool m_settingsAdded = false;
    bool m_contactAdded = false;
};

// The lines a printed report consists of: two empty lines, the heading, its
// underline and every report line indented by three blanks.
QStringList PrintedReportLines(const QStringList &reportLines);
