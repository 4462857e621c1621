/*
 * Leads the user through a row of pages with a shared row of buttons. Start, SetActivePage and
 * Back first bring m_history up to date and then call showPage, which switches the stack,
 * refreshes the buttons, emits ActivePageChanged and runs the page's OnEnterPage. A page's hooks
 * for Next and Back may choose another target or keep the page. Pages are added first and the
 * wizard started afterwards; TWizardDialog does the latter when it is shown. Finish and Cancel end
 * the dialog around the wizard.
 */
#include "interaction/Wizard.h"

#include "interaction/CommandGuard.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <bit>

namespace {

constexpr int WatermarkWidth = 164;

// Button flag to its place in the row, ToStart first.
int ButtonSlot(TWizardButtonKind Kind)
{
    // Kind must be a single flag: 8 has three trailing zero bits and gives slot 3, the Next
    // button. Zero would give 32, far outside the array.
    return std::countr_zero(static_cast<unsigned>(Kind));
}

} // namespace

TWizardPage::TWizardPage(QWidget *parent)
    : QWidget(parent)
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("Header"));
    // A child widget paints its palette's Window colour only with this set; without it the Base
    // colour chosen below would not show.
    m_header->setAutoFillBackground(true);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, headerPalette.color(QPalette::Base));
    m_header->setPalette(headerPalette);
    m_title = new QLabel(m_header);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle = new QLabel(m_header);
    m_subtitle->setWordWrap(true);
    auto *headerLayout = new QVBoxLayout(m_header);
    headerLayout->addWidget(m_title);
    headerLayout->addWidget(m_subtitle);
    m_header->hide();

    m_watermark = new QFrame(this);
    m_watermark->setObjectName(QStringLiteral("Watermark"));
    m_watermark->setFixedWidth(WatermarkWidth);
    m_watermark->setAutoFillBackground(true);
    m_watermark->hide();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Content"));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_watermark);
    body->addWidget(m_content, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addLayout(body, 1);
}

// The title decides about the whole header: with an empty one it is hidden, even when a subtitle
// is given.
void TWizardPage::SetHeader(const QString &Title, const QString &Subtitle)
{
    m_title->setText(Title);
    m_subtitle->setText(Subtitle);
    m_subtitle->setVisible(!Subtitle.isEmpty());
    m_header->setVisible(!Title.isEmpty());
}

QString TWizardPage::HeaderTitle() const
{
    return m_title->text();
}

bool TWizardPage::HasHeader() const
{
    return !m_title->text().isEmpty();
}

void TWizardPage::SetWatermarkVisible(bool Visible)
{
    m_watermark->setVisible(Visible);
}

bool TWizardPage::WatermarkVisible() const
{
    // isHidden() tells what was set on the watermark itself; isVisible() would also be false while
    // the page is not on the screen.
    return !m_watermark->isHidden();
}

void TWizardPage::SetWatermarkColor(const QColor &Colour)
{
    // Starts from the page's own palette, so an invalid colour takes an earlier watermark colour
    // away again.
    QPalette p = palette();
    if (Colour.isValid())
        p.setColor(QPalette::Window, Colour);
    m_watermark->setPalette(p);
}

TWizard::TWizard(QWidget *parent)
    : QWidget(parent)
{
    m_stack = new QStackedWidget(this);
    // Captions and names stand in the order of the flag bits; ButtonSlot() and updateButtons()
    // find a button by that place, so the three must change together.
    const std::array<QString, 7> captions = {tr("To &Start Page"), tr("To &Last Page"), tr("< &Back"),
                                             tr("&Next >"),        tr("&Finish"),       tr("Cancel"),
                                             tr("&Help")};
    const std::array<const char *, 7> names = {"ToStartButton", "ToLastButton", "BackButton", "NextButton",
                                               "FinishButton",  "CancelButton", "HelpButton"};
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        // In a dialog a push button is auto-default, and Enter would press whichever has the
        // focus; with this off, Next stays the default.
        m_buttons[i]->setAutoDefault(false);
        m_buttonRow->addWidget(m_buttons[i]);
    }
    m_buttons[ButtonSlot(wbNext)]->setDefault(true);
    ConnectCommand(m_buttons[ButtonSlot(wbToStart)], &QPushButton::clicked, this, [this] { ToStart(); });
    ConnectCommand(m_buttons[ButtonSlot(wbToLast)], &QPushButton::clicked, this, [this] { ToLast(); });
    ConnectCommand(m_buttons[ButtonSlot(wbBack)], &QPushButton::clicked, this, [this] { Back(); });
    ConnectCommand(m_buttons[ButtonSlot(wbNext)], &QPushButton::clicked, this, [this] { Next(); });
    ConnectCommand(m_buttons[ButtonSlot(wbFinish)], &QPushButton::clicked, this, [this] { Finish(); });
    ConnectCommand(m_buttons[ButtonSlot(wbCancel)], &QPushButton::clicked, this, [this] { Cancel(); });
    connect(m_buttons[ButtonSlot(wbHelp)], &QPushButton::clicked, this, &TWizard::HelpRequested);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(line);
    layout->addLayout(m_buttonRow);
    // Without a page all buttons are disabled, Cancel too. AddPage does not refresh them, so they
    // come to life when the wizard is started.
    updateButtons();
}

TWizardPage *TWizard::AddPage(const QString &Name)
{
    auto *page = new TWizardPage(m_stack);
    page->setObjectName(Name);
    page->VisibleButtons = m_defaultVisible;
    page->SetWatermarkColor(m_watermarkColour);
    // Stack and m_pages grow together, because showPage uses one index for both.
    m_stack->addWidget(page);
    m_pages.append(page);
    return page;
}

int TWizard::IndexOf(const TWizardPage *Page) const
{
    return m_pages.indexOf(Page);
}

void TWizard::Start(int Index)
{
    // An index without a page is dropped before the history is touched; SetActivePage does the
    // same.
    if (!Page(Index))
        return;
    m_history.Start(Index);
    showPage(Index);
}

void TWizard::SetActivePage(int Index)
{
    if (!Page(Index))
        return;
    m_history.Push(Index);
    showPage(Index);
}

void TWizard::Next()
{
    TWizardPage *page = ActivePage();
    if (!page)
        return;
    // The hook runs before anything changes, so it can check the page's input and answer
    // StayOnPage. Any other answer but FollowOrder is taken as the index of the page to show.
    int target = page->OnNextButtonClick ? page->OnNextButtonClick() : FollowOrder;
    if (target == StayOnPage)
        return;
    if (target == FollowOrder)
        target = ActivePageIndex() + 1;
    SetActivePage(target);
}

void TWizard::Back()
{
    TWizardPage *page = ActivePage();
    if (!page)
        return;
    const int target = page->OnBackButtonClick ? page->OnBackButtonClick() : FollowHistory;
    if (target == StayOnPage)
        return;
    if (target == FollowHistory) {
        const int previous = m_history.Back();
        // A negative index means that there is no earlier page; the current one stays.
        if (previous >= 0)
            showPage(previous);
        return;
    }
    // A page picked by the hook: back along the path when it lies on it.
    const int onPath = m_history.Pages().lastIndexOf(target);
    // A page that is not on the path is shown as a move forward and pushed onto the history.
    if (onPath < 0)
        return SetActivePage(target);
    // With the path 0, 2, 5 and page 5 current, a hook answering 0 takes two steps back. Only then
    // is the page shown, so page 2 in between is not entered.
    while (m_history.Current() != target)
        m_history.Back();
    showPage(target);
}

void TWizard::ToStart()
{
    Start(0);
}

void TWizard::ToLast()
{
    // Recorded in the history like any other move, while the pages passed over are not entered.
    SetActivePage(PageCount() - 1);
}

void TWizard::Finish()
{
    closeDialog(QDialog::Accepted);
}

void TWizard::Cancel()
{
    // A hook that returns false keeps the wizard open; without a hook it closes at once.
    if (OnCancelButtonClick && !OnCancelButtonClick())
        return;
    closeDialog(QDialog::Rejected);
}

// Overwrites the choice of every page added so far, so SetVisibleButtons for single pages must
// come after it. Pages added later take the same default.
void TWizard::SetDefaultVisibleButtons(TWizardButtonKinds Kinds)
{
    m_defaultVisible = Kinds;
    for (TWizardPage *page : std::as_const(m_pages))
        page->VisibleButtons = Kinds;
    updateButtons();
}

void TWizard::SetVisibleButtons(int Index, TWizardButtonKinds Kinds)
{
    if (TWizardPage *page = Page(Index)) {
        page->VisibleButtons = Kinds;
        updateButtons();
    }
}

void TWizard::SetButtonEnabled(int Index, TWizardButtonKind Kind, bool Enabled)
{
    if (TWizardPage *page = Page(Index)) {
        if (Enabled)
            page->EnabledButtons |= Kind;
        else
            page->EnabledButtons &= ~static_cast<TWizardButtonKinds>(Kind);
        updateButtons();
    }
}

QPushButton *TWizard::Button(TWizardButtonKind Kind) const
{
    return m_buttons[ButtonSlot(Kind)];
}

void TWizard::AddButton(QPushButton *Button)
{
    Button->setParent(this);
    // Position 0 lies before the stretch, so the button stands at the left edge, apart from the
    // standard ones; a second one goes to the left of the first.
    m_buttonRow->insertWidget(0, Button);
}

void TWizard::SetWatermarkColor(const QColor &Colour)
{
    m_watermarkColour = Colour;
    for (TWizardPage *page : std::as_const(m_pages))
        page->SetWatermarkColor(Colour);
}

void TWizard::showPage(int Index)
{
    m_stack->setCurrentIndex(Index);
    updateButtons();
    emit ActivePageChanged(Index);
    // The hook comes last: it finds its page current and the buttons refreshed, and what it then
    // changes on them is not overwritten here.
    if (TWizardPage *page = Page(Index); page && page->OnEnterPage)
        page->OnEnterPage();
}

// A button is enabled only when there is a page, the page's EnabledButtons allows it and the move
// is possible. Visibility depends on the flags alone.
void TWizard::updateButtons()
{
    const TWizardPage *page = ActivePage();
    const int index = ActivePageIndex();
    const TWizardButtonKinds visible = page ? page->VisibleButtons : m_defaultVisible;
    const TWizardButtonKinds enabled = page ? page->EnabledButtons : 0;
    auto canGo = [&](TWizardButtonKind kind) {
        switch (kind) {
        case wbToStart:
            return index > 0;
        case wbToLast:
            return index < PageCount() - 1;
        case wbBack:
            return m_history.CanGoBack() || (page && page->OnBackButtonClick);
        case wbNext:
            // On the last page Next works only through a hook, which can name a target; the plain
            // order has no page to offer there.
            return index < PageCount() - 1 || (page && page->OnNextButtonClick);
        default:
            return true;
        }
    };
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // The reverse of ButtonSlot(): slot 3 gives flag 8.
        const auto kind = static_cast<TWizardButtonKind>(1u << i);
        m_buttons[i]->setVisible((visible & kind) != 0);
        m_buttons[i]->setEnabled(page && (enabled & kind) != 0 && canGo(kind));
    }
}

void TWizard::closeDialog(int Result)
{
    // In a window that is not a dialog there is nothing to end, and the call does nothing.
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(Result);
}

TWizardDialog::TWizardDialog(QWidget *parent)
    : TBaseDialog(parent)
{
    Wizard = new TWizard(this);
    Wizard->setObjectName(QStringLiteral("Wizard"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Wizard);
    ConnectCommand(Wizard, &TWizard::HelpRequested, this, [this] { ShowHelp(); });
}

void TWizardDialog::FormShow()
{
    TBaseDialog::FormShow();
    // Before Start, so that the first page already has its colour when its OnEnterPage runs. Each
    // FormShow begins again at page 0.
    Wizard->SetWatermarkColor(ThemeColor());
    Wizard->Start(0);
}
