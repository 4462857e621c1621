#pragma once

#include "interaction/BaseDialog.h"
#include "interaction/WizardHistory.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

// The buttons of a wizard, as flags for the visible and enabled sets.
enum TWizardButtonKind : unsigned {
    wbToStart = 0x01, // "To &Start Page"
    wbToLast = 0x02,  // "To &Last Page"
    wbBack = 0x04,    // "< &Back"
    wbNext = 0x08,    // "&Next >"
    wbFinish = 0x10,  // "&Finish": closes the dialog with Accepted
    wbCancel = 0x20,  // "Cancel": closes the dialog with Rejected
    wbHelp = 0x40,    // "&Help"
};
using TWizardButtonKinds = unsigned;
constexpr TWizardButtonKinds AllWizardButtons = 0x7f;

// One page of a wizard: an optional header (title and subtitle in a band
// above), an optional watermark strip on the left, and Content() where the
// dialog puts its controls. Its hooks run when the wizard acts on it.
class TWizardPage : public QWidget
{
    Q_OBJECT
public:
    explicit TWizardPage(QWidget *parent = nullptr);

    QWidget *Content() const { return m_content; }

    // An empty title hides the header band.
    void SetHeader(const QString &Title, const QString &Subtitle = QString());
    QString HeaderTitle() const;
    bool HasHeader() const;
    void SetWatermarkVisible(bool Visible);
    bool WatermarkVisible() const;
    void SetWatermarkColor(const QColor &Colour);

    // Runs each time the page becomes the active one (also when it starts
    // the wizard).
    std::function<void()> OnEnterPage;
    // Next on this page: the index of the page to go to, or TWizard::FollowOrder
    // (the next page in order) or TWizard::StayOnPage.
    std::function<int()> OnNextButtonClick;
    // Back on this page: a page index, TWizard::FollowHistory (the page before
    // in the path taken) or TWizard::StayOnPage.
    std::function<int()> OnBackButtonClick;

    // Buttons shown and buttons enabled while this page is active; a button
    // is enabled when its flag is set and the wizard has somewhere to go.
    TWizardButtonKinds VisibleButtons = AllWizardButtons;
    TWizardButtonKinds EnabledButtons = AllWizardButtons;

private:
    QFrame *m_header;
    QLabel *m_title;
    QLabel *m_subtitle;
    QFrame *m_watermark;
    QWidget *m_content;
};

// A wizard: pages in the order added, Next and Back along a recorded path,
// per-page button sets, Finish and Cancel closing the dialog that holds it
// with Accepted and Rejected, and Help handed to HelpRequested.
class TWizard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FollowOrder = -1;
    static constexpr int FollowHistory = -1;
    static constexpr int StayOnPage = -2;

    explicit TWizard(QWidget *parent = nullptr);

    // Adds a page after the others; Name becomes its objectName. The
    // page takes the wizard's current default button set.
    TWizardPage *AddPage(const QString &Name);
    int PageCount() const { return m_pages.size(); }
    TWizardPage *Page(int Index) const { return m_pages.value(Index); }
    int IndexOf(const TWizardPage *Page) const;
    int ActivePageIndex() const { return m_history.Current(); }
    TWizardPage *ActivePage() const { return Page(ActivePageIndex()); }
    const TWizardHistory &History() const { return m_history; }

    // Shows Page as the first of a new path (its enter hook runs).
    void Start(int Index = 0);
    // Goes forward to Page, which is appended to the path.
    void SetActivePage(int Index);

    // What the buttons do; each also runs when its button is clicked.
    void Next();
    void Back();
    void ToStart();
    void ToLast();
    void Finish();
    void Cancel();

    // Visible buttons of every page, present and to come.
    void SetDefaultVisibleButtons(TWizardButtonKinds Kinds);
    void SetVisibleButtons(int Index, TWizardButtonKinds Kinds);
    void SetButtonEnabled(int Index, TWizardButtonKind Kind, bool Enabled);
    QPushButton *Button(TWizardButtonKind Kind) const;
    // Puts a button of the dialog's own at the left of the button row.
    void AddButton(QPushButton *Button);

    // The watermark colour of every page; invalid: the style's window colour.
    void SetWatermarkColor(const QColor &Colour);
    QColor WatermarkColor() const { return m_watermarkColour; }

    // Cancel asks it first when set; false keeps the wizard open.
    std::function<bool()> OnCancelButtonClick;

signals:
    void ActivePageChanged(int Index);
    void HelpRequested();

private:
    void showPage(int Index);
    void updateButtons();
    void closeDialog(int Result);

    QStackedWidget *m_stack;
    QHBoxLayout *m_buttonRow;
    std::array<QPushButton *, 7> m_buttons{};
    QList<TWizardPage *> m_pages;
    TWizardHistory m_history;
    TWizardButtonKinds m_defaultVisible = AllWizardButtons;
    QColor m_watermarkColour;
};

// A dialog that is a wizard: the wizard fills it, its watermark takes the
// theme colour and it starts on its first page each time it is shown; Help
// opens the topic of the dialog's Tag.
class TWizardDialog : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TWizardDialog(QWidget *parent = nullptr);

    TWizard *Wizard;

protected:
    void FormShow() override;
};
