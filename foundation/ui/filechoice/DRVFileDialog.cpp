/*
 * Extends Qt's file dialog with rows for a read-only box, recent folders and details of the
 * selected file, and adds a save variant. Execute drives a run: DoShow opens the settings store
 * and restores the recent folders, start folder and filter, exec shows the dialog, and DoAccepted
 * writes the choices back through the same store if the user accepted. The save variant also keeps
 * the typed name's extension in step with the chosen filter, and accept checks the name that will
 * really be written before the dialog may close.
 */
#include "filechoice/DRVFileDialog.h"

#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *BoldLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TOpenDRVFileDialog::TOpenDRVFileDialog(QWidget *parent)
    : QFileDialog(parent)
    , m_registryKey(QString::fromLatin1(FileDialogDefaultKey))
{
    // Qt's own dialog, so that the panels below can be added; the platform's
    // dialog takes no additions.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);

    m_readOnlyPanel = new QWidget(this);
    m_readOnlyPanel->setObjectName(QStringLiteral("ReadOnlyPanel"));
    auto *readOnlyRow = new QHBoxLayout(m_readOnlyPanel);
    readOnlyRow->setContentsMargins(0, 0, 0, 0);
    m_readOnly = new QCheckBox(QStringLiteral("Open as &read-only"), m_readOnlyPanel);
    m_readOnly->setObjectName(QStringLiteral("ReadOnly"));
    readOnlyRow->addWidget(m_readOnly);
    readOnlyRow->addStretch(1);
    AddBelow(m_readOnlyPanel);

    m_recDirPanel = new QWidget(this);
    m_recDirPanel->setObjectName(QStringLiteral("RecDirPanel"));
    auto *recLayout = new QHBoxLayout(m_recDirPanel);
    recLayout->setContentsMargins(0, 0, 0, 0);
    auto *recLabel = new QLabel(QStringLiteral("Recent folders:"), m_recDirPanel);
    recLabel->setObjectName(QStringLiteral("RecDirLabel"));
    m_recDirCombo = new QComboBox(m_recDirPanel);
    m_recDirCombo->setObjectName(QStringLiteral("RecDirCombo"));
    m_recDirCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    recLabel->setBuddy(m_recDirCombo);
    recLayout->addWidget(recLabel);
    recLayout->addWidget(m_recDirCombo, 1);
    AddBelow(m_recDirPanel);

    m_fileInfoPanel = new QFrame(this);
    m_fileInfoPanel->setObjectName(QStringLiteral("FileInfoPanel"));
    m_fileInfoPanel->setFrameShape(QFrame::StyledPanel);
    m_fileInfoPanel->setFrameShadow(QFrame::Raised);
    auto *info = new QGridLayout(m_fileInfoPanel);
    m_titleLabel = new QLabel(QStringLiteral("Title:"), m_fileInfoPanel);
    m_fileTitle = BoldLabel(m_fileInfoPanel);
    m_varLab = new QLabel(QStringLiteral("Variables:"), m_fileInfoPanel);
    m_vars = BoldLabel(m_fileInfoPanel);
    m_caseLab = new QLabel(QStringLiteral("Cases:"), m_fileInfoPanel);
    m_cases = BoldLabel(m_fileInfoPanel);
    info->addWidget(m_titleLabel, 0, 0);
    info->addWidget(m_fileTitle, 0, 1, 1, 3);
    info->addWidget(m_varLab, 1, 0);
    info->addWidget(m_vars, 1, 1);
    info->addWidget(m_caseLab, 1, 2);
    info->addWidget(m_cases, 1, 3);
    // The two value columns share the spare width, so the captions in columns 0 and 2 stay narrow.
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    AddBelow(m_fileInfoPanel);

    connect(this, &QFileDialog::currentChanged, this, &TOpenDRVFileDialog::SelectionChange);
    // The activated signal comes only from a user's pick, so refilling the combo in ReloadCombo
    // does not navigate anywhere.
    connect(m_recDirCombo, &QComboBox::activated, this, [this](int index) {
        // The text is copied first because AddRecentFolder may clear and refill the combo, after
        // which index could mean another folder.
        const QString folder = m_recDirCombo->itemText(index);
        AddRecentFolder(folder);
        NavigateToFolder(folder);
    });
}

TOpenDRVFileDialog::~TOpenDRVFileDialog() = default;

// Needs the grid layout of Qt's own dialog. Rows count from 0, so rowCount() is the first free
// row: with 4 rows in use the widget goes into row 4, across all columns. Successive calls
// therefore stack downwards in call order.
void TOpenDRVFileDialog::AddBelow(QWidget *widget)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (grid)
        grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
}

// Takes effect at the next DoShow, which opens the store with this key and mode; call it before
// Execute.
void TOpenDRVFileDialog::SetRegistryKey(const QString &key, int mode)
{
    m_registryKey = key;
    m_registryMode = mode;
}

void TOpenDRVFileDialog::SetTextFileMode(bool on)
{
    m_textFileMode = on;
    m_fileInfoPanel->setVisible(!on);
}

void TOpenDRVFileDialog::SetFilter(const QString &filter)
{
    m_filter = filter;
    setNameFilters(ConvertFilter(filter));
    // Replacing the filter list loses the earlier selection, so the remembered index is applied
    // again to the new list.
    SetFilterIndex(m_pendingFilterIndex);
}

// Filter positions are 1-based here while Qt's list is 0-based: the second filter is found at 1
// and answered as 2. If the selected filter is not in the list, the last requested index is
// answered instead.
int TOpenDRVFileDialog::FilterIndex() const
{
    const int index = int(nameFilters().indexOf(selectedNameFilter()));
    return index >= 0 ? index + 1 : m_pendingFilterIndex;
}

void TOpenDRVFileDialog::SetFilterIndex(int index)
{
    // Remembered even when out of range, so the index may be set before the filters:
    // SetFilterIndex(2) on an empty list selects nothing, and the later SetFilter call applies the
    // 2.
    m_pendingFilterIndex = index;
    const QStringList filters = nameFilters();
    if (index >= 1 && index <= filters.size())
        selectNameFilter(filters[index - 1]);
}

void TOpenDRVFileDialog::SetMultiselect(bool on)
{
    setFileMode(on ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

bool TOpenDRVFileDialog::ReadOnly() const
{
    return m_readOnly->isChecked();
}

void TOpenDRVFileDialog::SetReadOnly(bool on)
{
    m_readOnly->setChecked(on);
}

// Hiding the row also clears the tick, so that a choice the user can no longer see does not linger
// in ReadOnly(). Showing the row again does not bring the tick back.
void TOpenDRVFileDialog::SetHideReadOnly(bool hide)
{
    m_readOnlyPanel->setVisible(!hide);
    if (hide)
        m_readOnly->setChecked(false);
}

// Answers the first file of a multiple selection, or an empty string when there is none.
QString TOpenDRVFileDialog::FileName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QList<QLabel *> TOpenDRVFileDialog::InfoLabels() const
{
    return {m_titleLabel, m_fileTitle, m_varLab, m_vars, m_caseLab, m_cases};
}

// Blanks the captions as well as the values, so the constructor's caption texts last only until
// the first call; later ones come from OnGetFileInfo.
void TOpenDRVFileDialog::ClearFileInfo()
{
    for (QLabel *label : InfoLabels())
        label->clear();
}

void TOpenDRVFileDialog::SelectionChange(const QString &path)
{
    // Cleared before the checks, so that a folder, an unreadable file or an unset callback leaves
    // the panel blank instead of showing the previous file's details.
    ClearFileInfo();
    const QFileInfo file(path);
    if (!OnGetFileInfo || !file.isFile() || !file.isReadable())
        return;
    TDRVInfoStrings info;
    OnGetFileInfo(path, info);
    m_titleLabel->setText(info.TitleCaption);
    m_fileTitle->setText(info.Title);
    m_varLab->setText(info.VariablesCaption);
    m_caseLab->setText(info.CasesCaption);
    m_vars->setText(info.Variables);
    m_cases->setText(info.Cases);
}

void TOpenDRVFileDialog::ReloadCombo()
{
    m_recDirCombo->clear();
    for (const QString &folder : m_recent.Folders())
        m_recDirCombo->addItem(QDir::toNativeSeparators(folder));
    if (m_recDirCombo->count() > 0)
        m_recDirCombo->setCurrentIndex(0);
    // Qt's own folder history gets the same list, so both places offer the same folders.
    setHistory(m_recent.Folders());
}

void TOpenDRVFileDialog::AddRecentFolder(const QString &folder)
{
    // Combo texts carry native separators; converting them back keeps one folder from being listed
    // under two spellings, such as C:\Data and C:/Data on Windows.
    if (m_recent.Add(QDir::fromNativeSeparators(folder)))
        ReloadCombo();
}

void TOpenDRVFileDialog::NavigateToFolder(const QString &folder)
{
    setDirectory(QDir::fromNativeSeparators(folder));
}

void TOpenDRVFileDialog::DoShow()
{
    m_store = std::make_unique<TDRVIniFile>(m_registryKey, m_registryMode);
    m_recent.Load(*m_store);
    const QString initial = m_initialDir.isEmpty() ? QDir::currentPath() : m_initialDir;
    // The result can be ignored, unlike in AddRecentFolder, because the combo is reloaded next in
    // either case.
    m_recent.Add(initial);
    ReloadCombo();
    // The folder is set before the file is selected: an absolute m_fileName moves the dialog to
    // its own folder, and setting the directory afterwards would undo that.
    setDirectory(initial);
    if (!m_fileName.isEmpty())
        selectFile(m_fileName);
    ClearFileInfo();
    if (UseLastType) {
        int lastType = 1;
        try {
            lastType = m_store->ReadInteger(SettingsNames::WindowsInfoSection, QLatin1String(FileDlgLastTypeKey), 1);
        } catch (const EConvertError &) {
            // A damaged value must not stop every file dialog from opening.
        }
        // With nothing stored or a damaged value this is 1. A stored index beyond the list, say 9
        // with 4 filters, leaves the current selection as it is.
        SetFilterIndex(lastType);
    }
}

// Relies on the store opened by DoShow, so it must not run before it. Execute skips it on cancel,
// which leaves the stored folders and last type unchanged.
void TOpenDRVFileDialog::DoAccepted()
{
    const QString chosen = FileName();
    if (!chosen.isEmpty()) {
        m_recent.Add(QFileInfo(chosen).absolutePath());
        // The chosen file's folder becomes the current one, which the program
        // stores as the folder its next file dialog starts in ("LastDir").
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    }
    m_recent.Save(*m_store);
    if (UseLastType)
        m_store->WriteInteger(SettingsNames::WindowsInfoSection, QLatin1String(FileDlgLastTypeKey),
                              FilterIndex());
}

bool TOpenDRVFileDialog::Execute()
{
    DoShow();
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        DoAccepted();
    return ok;
}

TSaveDRVFileDialog::TSaveDRVFileDialog(QWidget *parent)
    : TOpenDRVFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    SetHideReadOnly(true);
    m_exportAllPanel = new QWidget(this);
    m_exportAllPanel->setObjectName(QStringLiteral("ExportAllPanel"));
    auto *row = new QHBoxLayout(m_exportAllPanel);
    row->setContentsMargins(0, 0, 0, 0);
    m_exportAll = new QCheckBox(QStringLiteral("Export all pages"), m_exportAllPanel);
    m_exportAll->setObjectName(QStringLiteral("ExportAll"));
    row->addWidget(m_exportAll);
    row->addStretch(1);
    AddBelow(m_exportAllPanel);
    m_exportAllPanel->setVisible(false);
    // Qt sends filterSelected for a user's pick but not for selectNameFilter, which is why DoShow
    // calls DialogTypeChange itself.
    connect(this, &QFileDialog::filterSelected, this, [this] { DialogTypeChange(); });
}

void TSaveDRVFileDialog::SetShowExportAll(bool on)
{
    m_showExportAll = on;
    m_exportAllPanel->setVisible(on);
}

bool TSaveDRVFileDialog::ExportAll() const
{
    return m_exportAll->isChecked();
}

// The raw text of Qt's name field, found by the object name Qt gives it. Unlike FileName(), it is
// not resolved to a full path, and it is empty if the field is not found.
QString TSaveDRVFileDialog::TypedFileName() const
{
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

void TSaveDRVFileDialog::DialogTypeChange()
{
    // The index is 1-based, so filter 2 takes entry 1 of the extensions. Without a matching entry,
    // both the typed name and the default suffix stay as they are.
    const int index = FilterIndex();
    if (index < 1 || index > m_filterExtensions.size())
        return;
    const QString ext = m_filterExtensions[index - 1];
    const QString typed = TypedFileName();
    QString typedPath = typed;
    // QFileInfo would resolve a relative name against the process's current folder, so it is first
    // joined to the folder the dialog shows.
    if (!typed.isEmpty() && QFileInfo(typed).isRelative())
        typedPath = directory().filePath(typed);
    // An existing folder typed into the field stays a folder.
    if (!QFileInfo(typedPath).isDir()) {
        const QString renamed = FileNameForFilter(typed, ext);
        // An unchanged name is not set again, since setText would move the user's cursor and drop
        // the selection.
        if (renamed != typed) {
            if (auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(renamed);
        }
    }
    setDefaultSuffix(DefaultExtForIndex(m_filterExtensions, index));
}

void TSaveDRVFileDialog::SetWrittenName(TWrittenName WrittenName)
{
    m_writtenName = std::move(WrittenName);
    // The replace question is the dialog's own, about the written name.
    setOption(QFileDialog::DontConfirmOverwrite, bool(m_writtenName));
}

// The callback gets the chosen path and the 1-based filter index. Without a callback, or with
// nothing chosen, the chosen name is returned as it is.
QString TSaveDRVFileDialog::WrittenFileName() const
{
    const QString chosen = FileName();
    return m_writtenName && !chosen.isEmpty() ? m_writtenName(chosen, FilterIndex()) : chosen;
}

// Returning without the base call keeps the dialog open for another name. A read-only target is
// refused first, so the user is not asked about replacing a file that cannot be written.
void TSaveDRVFileDialog::accept()
{
    const QString written = WrittenFileName();
    if (IsReadOnlyFile(written)) {
        ShowErrorMessage(ReadOnlyFileMessage(written));
        return;
    }
    const QFileInfo info(written);
    // exists() follows links and is false for a dangling one, hence the extra isSymLink() test.
    // Folders are left to the base call, and any answer but Yes counts as a refusal.
    if (m_writtenName && (info.exists() || info.isSymLink()) && !info.isDir() &&
        TaskMessageDlg(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                           .arg(QDir::toNativeSeparators(written)),
                       TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    TOpenDRVFileDialog::accept();
}

void TSaveDRVFileDialog::DoShow()
{
    // Parsed before the base version runs, because the suffix and DialogTypeChange both look
    // extensions up in this list.
    m_filterExtensions = ParseFilterExtensions(Filter());
    setDefaultSuffix(DefaultExtForIndex(m_filterExtensions, FilterIndex()));
    TOpenDRVFileDialog::DoShow();
    // The base version may have restored another filter and filled in a file name, so extension
    // and suffix are matched once more.
    DialogTypeChange();
}
