/*
 * Lays out the pages of a step-by-step form and carries its answers out as one plain record. The
 * constructor adds the pages, lets buildPages fill them and then hooks nextPage to each page that
 * is not a finish page. Each press of Next takes a fresh snapshot with Answers and hands it to the
 * routing rule, so the route follows the controls as they stand, also after the user went back and
 * changed something. The title is kept out of the record and comes from FinishedTitle, which
 * depends on the page the wizard is on.
 */
#include "datacommands/NewFileWizDialog.h"

#include "dialogs/RadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int NewFileWizardHelp = 30001;

constexpr int MaxNewCount = 2000000000;
constexpr TWizardButtonKinds PageButtons = wbBack | wbNext | wbFinish | wbCancel | wbHelp;
constexpr TWizardButtonKinds FinishPageButtons = wbBack | wbFinish | wbCancel | wbHelp;

// The order has to follow the values of TNewFileWizPage: pages are added in this order and later
// fetched by enum value as an index, so a swapped pair would put controls on the wrong page.
const char *const PageNames[NewFileWizPageCount] = {
    "StartPage",    "DatePage", "SubgroupsPage",    "NameGroupsPage",    "CircVectPage",
    "NameCircPage", "FreqPage", "NameCircVectPage", "FinishComplexPage", "FinishPage"};

// The range starts at 1, so a count read from such a box is never zero.
QSpinBox *CountBox(QWidget *parent, const char *name, int value = 1)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, MaxNewCount);
    box->setValue(value);
    return box;
}

QPlainTextEdit *LabelMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    // Tab leaves the memo instead of typing a tab character into a label, which keeps keyboard
    // travel through the page working.
    memo->setTabChangesFocus(true);
    return memo;
}

QLineEdit *TitleBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A count with its label and a memo of labels, one per line.
void AddCountAndLabels(QFormLayout *form, const QString &CountText, QSpinBox *Count, QPlainTextEdit *Memo)
{
    form->addRow(CountText, Count);
    form->addRow(QObject::tr("Labels (one per line):"), Memo);
}

} // namespace

TNewFileWizDlg::TNewFileWizDlg(QWidget *parent)
    : TWizardDialog(parent)
{
    setObjectName(QStringLiteral("NewFileWizDlg"));
    setWindowTitle(tr("New File Wizard"));
    SetTag(NewFileWizardHelp);
    Wizard->SetDefaultVisibleButtons(PageButtons);
    for (const char *name : PageNames)
        Wizard->AddPage(QString::fromLatin1(name));
    // The pages have to exist before this call, because buildPages puts its controls into their
    // content widgets.
    buildPages();
    for (int page = 0; page < NewFileWizPageCount; ++page) {
        if (IsNewFileFinishPage(page)) {
            Wizard->SetVisibleButtons(page, FinishPageButtons);
        } else {
            // Only a finish page has the title the new data file takes.
            Wizard->SetButtonEnabled(page, wbFinish, false);
            // The page number is captured by value: the handler runs long after the loop variable
            // is gone, and it tells nextPage where the step starts.
            Wizard->Page(page)->OnNextButtonClick = [this, page] { return nextPage(TNewFileWizPage(page)); };
        }
    }
    ExpertButton = new QPushButton(tr("Switch to expert mode"), this);
    ExpertButton->setObjectName(QStringLiteral("ExpertButton"));
    ExpertButton->setAutoDefault(false);
    Wizard->AddButton(ExpertButton);
    connect(ExpertButton, &QPushButton::clicked, this, [this] { done(SwitchModeResult); });
    initialize();
}

// Fills all pages at once, visited or not, because Answers reads its controls without asking which
// pages were shown. A control created only when its page comes up would leave an unset pointer
// there until then.
void TNewFileWizDlg::buildPages()
{
    {
        QWidget *c = Page(StartPage)->Content();
        Page(StartPage)->SetHeader(tr("New File Wizard"), tr("Describe the data you are going to enter."));
        PrimaryDataType = new TRadioGroup(tr("What is your primary data type?"),
                                          {tr("&Angles (uni-directional, 0-360°)"), tr("A&xial (bi-directional angles)"),
                                           tr("&Compass directions"), tr("&Time "), tr("&Dates"),
                                           tr("&Proportion of circle (0-1)"), tr("P&ercentage of circle (0-100)")},
                                          1, c);
        PrimaryDataType->setObjectName(QStringLiteral("PrimaryDataType"));
        // The item index goes out unchanged as the answer, so the items above have to stay in the
        // order of the pd constants; the same holds for the date and data organisation groups
        // below.
        PrimaryDataType->SetItemIndex(pdAngles);
        (new QVBoxLayout(c))->addWidget(PrimaryDataType);
    }
    {
        QWidget *c = Page(DatePage)->Content();
        DateType = new TRadioGroup(tr("How will dates be entered?"),
                                   {tr("Full dates "), tr("Day of the week"), tr("Month of the year"),
                                    tr("Week of the year"), tr("Day of the year")},
                                   1, c);
        DateType->setObjectName(QStringLiteral("DateType"));
        DateType->SetItemIndex(deFullDates);
        LunarVar = new QCheckBox(tr("Dates will be analyzed as lunar phases"), c);
        LunarVar->setObjectName(QStringLiteral("LunarVar"));
        LunarLabel = new QLabel(tr("Each full date then stands for the phase of the moon on that day."), c);
        LunarLabel->setObjectName(QStringLiteral("LunarLabel"));
        LunarLabel->setWordWrap(true);
        auto *layout = new QVBoxLayout(c);
        layout->addWidget(DateType);
        layout->addWidget(LunarVar);
        layout->addWidget(LunarLabel);
        layout->addStretch(1);
        // Connected after the preset, by which time the lunar controls that the handler touches
        // exist as well.
        connect(DateType, &TRadioGroup::ItemIndexChanged, this, [this] { DateTypeClick(); });
    }
    {
        QWidget *c = Page(SubgroupsPage)->Content();
        auto *question = new QLabel(tr("Are the data of each variable in one column (separate), divided by "
                                       "subgrouping variables (grouped), or given as counts (frequency)?"),
                                    c);
        question->setWordWrap(true);
        Separate = new QRadioButton(tr("separate"), c);
        Separate->setObjectName(QStringLiteral("Separate"));
        // The three buttons share one parent, so Qt keeps one of them checked at a time; this one
        // is the start.
        Separate->setChecked(true);
        Subgrouped = new QRadioButton(tr("grouped"), c);
        Subgrouped->setObjectName(QStringLiteral("Subgrouped"));
        Freq = new QRadioButton(tr("frequency"), c);
        Freq->setObjectName(QStringLiteral("Freq"));
        auto *layout = new QVBoxLayout(c);
        layout->addWidget(question);
        layout->addWidget(Separate);
        layout->addWidget(Subgrouped);
        layout->addWidget(Freq);
        layout->addStretch(1);
    }
    {
        QWidget *c = Page(NameGroupsPage)->Content();
        NumGroupVar = CountBox(c, "NumGroupVar");
        GroupLabels = LabelMemo(c, "GroupLabels");
        AddCountAndLabels(new QFormLayout(c), tr("Number of grouping variables:"), NumGroupVar, GroupLabels);
    }
    {
        QWidget *c = Page(CircVectPage)->Content();
        DataOrg = new TRadioGroup(tr("Data"),
                                  {tr("&Circular data only"), tr("&Vector data (angle and length/distance)"),
                                   tr("More comple&x structure")},
                                  1, c);
        DataOrg->setObjectName(QStringLiteral("DataOrg"));
        DataOrg->SetItemIndex(doCircularOnly);
        auto *layout = new QVBoxLayout(c);
        layout->addWidget(DataOrg);
        layout->addStretch(1);
    }
    {
        QWidget *c = Page(NameCircPage)->Content();
        NumCols = CountBox(c, "NumCols");
        ColLabels = LabelMemo(c, "ColLabels");
        AddCountAndLabels(new QFormLayout(c), tr("Number of data columns:"), NumCols, ColLabels);
    }
    {
        QWidget *c = Page(FreqPage)->Content();
        NumFreqPairs = CountBox(c, "NumFreqPairs");
        FreqColLabels = LabelMemo(c, "FreqColLabels");
        InclFreqGroup = new QCheckBox(tr("Include grouping variables"), c);
        InclFreqGroup->setObjectName(QStringLiteral("InclFreqGroup"));
        auto *form = new QFormLayout(c);
        AddCountAndLabels(form, tr("Number of data and frequency pairs:"), NumFreqPairs, FreqColLabels);
        form->addRow(InclFreqGroup);
    }
    {
        QWidget *c = Page(NameCircVectPage)->Content();
        NumDataColsLin = CountBox(c, "NumDataColsLin");
        DataColLabelsLin = LabelMemo(c, "DataColLabelsLin");
        NumLinVar = CountBox(c, "NumLinVar");
        LinLabels = LabelMemo(c, "LinLabels");
        auto *form = new QFormLayout(c);
        AddCountAndLabels(form, tr("Number of circular data columns:"), NumDataColsLin, DataColLabelsLin);
        AddCountAndLabels(form, tr("Number of linear variables:"), NumLinVar, LinLabels);
    }
    {
        QWidget *c = Page(FinishComplexPage)->Content();
        NumVars = CountBox(c, "NumVars", 3);
        // Each finish page has a title box of its own; text typed in one does not appear in the
        // other.
        Edit1 = TitleBox(c, "Edit1");
        auto *form = new QFormLayout(c);
        form->addRow(tr("Number of variables:"), NumVars);
        form->addRow(tr("Data file title:"), Edit1);
    }
    {
        QWidget *c = Page(FinishPage)->Content();
        Title = TitleBox(c, "Title");
        auto *form = new QFormLayout(c);
        form->addRow(tr("Data file title:"), Title);
    }
    // The preset date type was set before the signal was connected, so the lunar controls are
    // brought into step here.
    DateTypeClick();
}

int TNewFileWizDlg::nextPage(TNewFileWizPage From)
{
    const int next = NewFileWizNextPage(From, Answers());
    if (next == DatePage)
        DateTypeClick();
    return next;
}

// Lunar phases need a full date. Any other choice disables the box and also clears it, since
// Answers reads the check mark whether the box is enabled or not. With Month of the year chosen
// LunarVar is reported as false, and going back to full dates leaves it unchecked.
void TNewFileWizDlg::DateTypeClick()
{
    const bool fullDates = DateType->ItemIndex() == deFullDates;
    LunarVar->setEnabled(fullDates);
    LunarLabel->setEnabled(fullDates);
    if (!fullDates)
        LunarVar->setChecked(false);
}

// Fields of pages the route passed by are filled in too, with their presets or earlier entries, so
// a reader has to pick the fields that fit the chosen type and grouping.
TNewFileAnswers TNewFileWizDlg::Answers() const
{
    TNewFileAnswers a;
    a.PrimaryDataType = PrimaryDataType->ItemIndex();
    a.DateType = DateType->ItemIndex();
    a.LunarVar = LunarVar->isChecked();
    // Subgrouped is tested first, then Freq, and whatever is left counts as separate: with only
    // Freq checked the result is ngFreq.
    a.Grouping = Subgrouped->isChecked() ? ngSubgrouped : Freq->isChecked() ? ngFreq : ngSeparate;
    a.NumGroupVar = NumGroupVar->value();
    a.GroupLabels = MemoLines(GroupLabels->toPlainText());
    a.DataOrg = DataOrg->ItemIndex();
    a.NumCols = NumCols->value();
    a.ColLabels = MemoLines(ColLabels->toPlainText());
    a.NumFreqPairs = NumFreqPairs->value();
    a.FreqColLabels = MemoLines(FreqColLabels->toPlainText());
    a.InclFreqGroup = InclFreqGroup->isChecked();
    a.NumDataColsLin = NumDataColsLin->value();
    a.DataColLabelsLin = MemoLines(DataColLabelsLin->toPlainText());
    a.NumLinVar = NumLinVar->value();
    a.LinLabels = MemoLines(LinLabels->toPlainText());
    a.NumVars = NumVars->value();
    return a;
}

// Has to be asked while the wizard still stands on its finish page; on any other page the result
// is empty even if a title was typed.
QString TNewFileWizDlg::FinishedTitle() const
{
    switch (Wizard->ActivePageIndex()) {
    case FinishPage:
        return Title->text();
    case FinishComplexPage:
        return Edit1->text();
    default:
        return QString();
    }
}
