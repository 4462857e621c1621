#pragma once

#include "interaction/BaseDialog.h"
#include "reporting/ErrorReportBuilder.h"
#include "reporting/ErrorReportWizard.h"
#include "reporting/ReportMail.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
struct TBugRec;
class TDRVIniFile;

// Settings value (in the store's own section) with the user's reply address.
inline constexpr char BugReportEmailKey[] = "BugReportEmail";
inline constexpr char NotDeliveredQuestion[] =
    "Error report has not been e-mailed, printed or copied; quit anyway?";

// The error dialog: the message with an icon, and a report wizard that
// unfolds below it, in which the user describes what happened and sends the
// report by e-mail, copies it to the clipboard or prints it.
class TMadErrorDlg : public TBaseDialog
{
    Q_OBJECT
public:
    TMadErrorDlg(QWidget *owner, const QString &VersionText, const QString &ProgramName);
    ~TMadErrorDlg() override;

    // Shows the dialog modally and returns its result. HelpContext is not used.
    int ShowReport(const QString &Msg, const QString &ReportText, const QStringList &Details, int HelpContext,
                   bool ShowReportButton, const QString &ScreenshotFile);

    void SetDataFileName(const QString &value) { m_dataFileName = value; }
    void SetSettingsStore(TDRVIniFile *value) { m_settingsStore = value; }
    void SetProgramName(const QString &value) { m_programName = value; }
    void SetVersionText(const QString &value) { m_versionText = value; }
    QString ProgramName() const { return m_programName; }
    QString VersionText() const { return m_versionText; }
    // The filter of the attach dialog ("All Files|*.*" unless set).
    void SetDataFileFilter(const QString &value) { m_dataFileFilter = value; }
    // Captions of the open document windows, listed in the report.
    std::function<QStringList()> OpenWindowCaptions;

    // The mail exchanger lookup (not owned; the DNS when not set), the SMTP
    // port and the folder holding "INetname.ini" (the program's folder).
    void SetMailExchangerLookup(IMailExchangerLookup *lookup) { m_lookup = lookup; }
    void SetSmtpPort(int port) { m_smtpPort = port; }
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }
    // Printing goes to this PDF file instead of the default printer when set.
    void SetPrintOutputFile(const QString &file) { m_printOutputFile = file; }

    bool EmailPossible() const { EnsureBuilt(); return m_emailPossible; }
    bool Delivered() const { return m_delivered; }
    bool Unfolded() const { EnsureBuilt(); return m_placement.Unfolded(); }
    QString ReportText() const { return m_reportText; }
    QString ScreenshotFile() const { return m_screenshotFile; }
    const TReportWizardNav &Wizard() const { EnsureBuilt(); return m_nav; }

    // The report as it stands after BuildReport.
    QStringList BuildReport();

    // The handlers of the dialog's buttons.
    void DetailButClick();
    void NextClick();
    void BackClick();
    void EmailButtonClick();
    void CopyBtnClick();
    void PrintButtonClick();
    void ViewReportButtonClick();
    void AttachButtonClick();
    void RemoveButtonClick();
    void AddAttachedFiles(const QStringList &files);

    // Controls, for the frame and for tests.
    QLabel *ErrorLabel() const { EnsureBuilt(); return m_errorLabel; }
    QPushButton *DetailBut() const { EnsureBuilt(); return m_detailBut; }
    QPushButton *OKButton() const { EnsureBuilt(); return m_okButton; }
    QPlainTextEdit *Memo1() const { EnsureBuilt(); return m_memo; }
    QLineEdit *UserEmail() const { EnsureBuilt(); return m_userEmail; }
    QCheckBox *InclSS() const { EnsureBuilt(); return m_inclSS; }
    QListWidget *AttachedFiles() const { EnsureBuilt(); return m_attachedFiles; }
    QLabel *BytesSent() const { EnsureBuilt(); return m_bytesSent; }
    QStackedWidget *ReportWizard() const { EnsureBuilt(); return m_wizard; }
    // The shown reporting methods, in order; the Internet one only with e-mail.
    QList<QRadioButton *> ReportMethods() const;
    void SetReportMethod(int index);

    // A first show builds the controls before the window takes its size.
    void setVisible(bool visible) override;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // Builds the controls, the icon and the mail set-up on first need.
    void EnsureBuilt() const;
    void BuildControls();
    QWidget *MakePage(TReportPage page);
    QWidget *MakeStartPage();
    QWidget *MakeDescrPage();
    QWidget *MakeReportMethodPage();
    QWidget *MakeAttachPage();
    QWidget *MakeMailPage();
    QWidget *MakePrintPage();
    QWidget *MakeCopyPage();
    void ShowPage(TReportPage page);
    int ChosenMethod() const;
    TErrorReportContext Context() const;
    void ApplyThemeToPages();

    QString m_programName;
    QString m_versionText;
    QString m_baseCaption;
    QString m_dataFileName;
    QString m_dataFileFilter;
    TDRVIniFile *m_settingsStore = nullptr;
    bool m_emailPossible = false;
    QString m_msg;
    QString m_reportText;
    QString m_screenshotFile;
    QStringList m_details;
    bool m_delivered = true;
    TErrorReportBuilder m_builder;
    TReportWizardNav m_nav;
    TUnfoldPlacement m_placement{0, 0};

    IMailExchangerLookup *m_lookup = nullptr;
    std::unique_ptr<IMailExchangerLookup> m_dnsLookup;
    int m_smtpPort = 25;
    QString m_programFolder;
    QString m_printOutputFile;

    QWidget *m_panel1 = nullptr;
    QLabel *m_programIcon = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_detailBut = nullptr;
    QPushButton *m_okButton = nullptr;
    QWidget *m_wizPanel = nullptr;
    QStackedWidget *m_wizard = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QButtonGroup *m_methodGroup = nullptr;
    QList<QRadioButton *> m_methods;
    QCheckBox *m_inclSS = nullptr;
    QListWidget *m_attachedFiles = nullptr;
    QLineEdit *m_userEmail = nullptr;
    QPushButton *m_emailButton = nullptr;
    QLabel *m_bytesSent = nullptr;
    QList<QWidget *> m_pages;
};

// "View Error Report": the report lines in a read-only memo.
class TViewErrRpt : public QDialog
{
    Q_OBJECT
public:
    TViewErrRpt(const QStringList &lines, bool useThemeColor, QWidget *parent = nullptr);
    QPlainTextEdit *ErrMemo() const { return m_memo; }

private:
    QPlainTextEdit *m_memo;
};

// The program's error dialog; nullptr before CreateErrorDlg and after
// FreeErrorDlg.
TMadErrorDlg *ErrorDlg();
TMadErrorDlg *CreateErrorDlg(const QString &VersionText, const QString &ProgramName);
void FreeErrorDlg();

// Shows a queued record: a plain message box without the error dialog; a
// second, temporary dialog while the error dialog is already showing;
// otherwise the error dialog with the record's report and screenshot.
void ShowQueuedError(const TBugRec &record, const QStringList &Details);

// The start-up of error reporting: the error dialog, the handler of
// unexpected exceptions, and the main window's picture as the screenshot of
// each queued error.
void InstallErrorDisplay(const QString &ProgramName, const QString &VersionText);
