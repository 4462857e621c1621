/*
 * Builds the main frame's commands and keeps them current. The action table from FrameActions()
 * drives everything: buildActions makes one QAction per entry, buildMenus places them in menus and
 * toolbars, and a triggered action comes back to runAction by its table index. connectMessages
 * hooks up data set, error queue, clipboard and idle signals. On each idle pass Snapshot gathers
 * the frame's condition, FrameCommands::compute turns it into states, and UpdateActions passes on
 * the differences. buildActions has to run before buildMenus, which indexes m_actions directly.
 */
#include "frame/VexFrame.h"

#include "commands/FrameActionIcons.h"
#include "commands/FrameActions.h"
#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "desktop/Desktop.h"
#include "dialogs/BaseNewSelDialog.h"
#include "documents/DRVForm.h"
#include "documents/DocumentSettings.h"
#include "editor/DataEditor.h"
#include "filechoice/RecentFileList.h"
#include "forms/SpreadForm.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "notepad/NotepadWindow.h"
#include "reporting/ErrorQueue.h"
#include "reporting/MadErrorDlg.h"
#include "results/ResultsWin.h"
#include "settings/AppSettings.h"
#include "splash/SplashScreen.h"
#include "status/StatusWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

// Help context of the frame (F1).
constexpr int FrameHelpContext = 65004;

} // namespace

// Creates the actions in table order, so an entry's index in FrameActions() is also its index in
// m_actions. buildMenus and applyState rely on that match; skipping or reordering an entry here
// would give commands the wrong caption and state.
void TVexFrame::buildActions()
{
    const auto entries = FrameActions();
    m_actions.reserve(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const TActionEntry &entry = entries[std::size_t(i)];
        auto *action = new QAction(QString::fromLatin1(entry.Caption), this);
        action->setObjectName(QLatin1String(entry.Name));
        // Shortcut is read without a null test, so an entry without one must hold an empty string,
        // not a null pointer.
        if (*entry.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
        // The theme's picture where the action has a standard icon name;
        // the others keep their text only.
        if (const QString icon = FrameActionIconName(entry.Name); !icon.isEmpty())
            action->setIcon(QIcon::fromTheme(icon));
        // One hint text serves two places: the short part becomes the tool tip, the long part the
        // status tip that event() sends to the message panel.
        const QString hint = QString::fromLatin1(entry.Hint);
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        const QString name = QLatin1String(entry.Name);
        // These four actions show an on/off state. applyState sets the check mark only on
        // checkable actions, so another toggling command has to be added here as well.
        if (name == u"ActDataEdit" || name == u"ActWinNotepad" || name == u"ActDataGroup" ||
            name == u"ActDataFilter")
            action->setCheckable(true);
        // The index is captured by value, so each action keeps its own table position after the
        // loop has moved on.
        ConnectCommand(action, &QAction::triggered, this, [this, i] { runAction(i); });
        m_actions << action;
    }
    // The variable-selection dialogs' filter button runs the frame's filter command.
    TBaseNewSelDialog::SetFilterAction(Action(u"ActDataFilter"));
}

// Finds an action by its table name. The result is null for an unknown name, and also for a known
// one while buildActions has not yet filled m_actions.
QAction *TVexFrame::Action(QAnyStringView Name) const
{
    const int index = FrameActionIndex(Name);
    return index < 0 || index >= m_actions.size() ? nullptr : m_actions[index];
}

// Handlers made elsewhere are reached through PendingHandlers, or by name when
// they are invokable members of the frame; the rest are here.
void TVexFrame::runAction(int Index)
{
    // Index is used unchecked and must be a valid position in FrameActions(); the connections made
    // in buildActions pass just such values.
    const TActionEntry &entry = FrameActions()[std::size_t(Index)];
    const QString name = QLatin1String(entry.Name);
    // PendingHandlers is looked up first, so an entry there takes precedence over a handler of the
    // same name in the table below.
    if (const auto pending = PendingHandlers.constFind(name); pending != PendingHandlers.constEnd()) {
        // A name registered with an empty function still ends the search: the command then does
        // nothing instead of falling through to the frame's own handler.
        if (*pending)
            (*pending)();
        return;
    }
    using THandler = std::function<void(TVexFrame &)>;
    // Built once, on the first call that gets this far, and kept for later calls. The handlers
    // take the frame as a parameter rather than capturing it, so the shared table is not tied to
    // one frame object.
    static const QHash<QString, THandler> own{
        {QStringLiteral("ActFileOpen"), [](TVexFrame &F) { F.FileOpenExecute(); }},
        {QStringLiteral("ActFileClose"), [](TVexFrame &F) { F.FileCloseExecute(); }},
        {QStringLiteral("ActFileSave"), [](TVexFrame &F) { F.FileSaveDataExecute(); }},
        {QStringLiteral("ActFileSaveDataAs"), [](TVexFrame &F) { F.FileSaveDataAsExecute(); }},
        {QStringLiteral("ActFileRestoreDesktop"), [](TVexFrame &F) { F.FileRestoreDesktopExecute(); }},
        {QStringLiteral("ActFileSaveDesktop"), [](TVexFrame &F) { F.FileSaveDesktopExecute(); }},
        {QStringLiteral("ActFileSaveDesktopAs"), [](TVexFrame &F) { F.FileSaveDesktopAsExecute(); }},
        {QStringLiteral("ActFileImport"), [](TVexFrame &F) { F.FileImportExecute(); }},
        {QStringLiteral("ActFileExport"), [](TVexFrame &F) { F.FileExportExecute(); }},
        {QStringLiteral("ActFilePrint"), [](TVexFrame &F) { F.FilePrintExecute(); }},
        {QStringLiteral("ActFilePrintSetup"), [](TVexFrame &F) { F.FilePrinterSetupExecute(); }},
        {QStringLiteral("ActFilePageSetup"), [](TVexFrame &F) { F.FilePageSetupExecute(); }},
        {QStringLiteral("ActFileExit"), [](TVexFrame &F) { F.FileExitExecute(); }},
        {QStringLiteral("ActEditUndo"), [](TVexFrame &F) { F.EditUndoExecute(); }},
        {QStringLiteral("ActEditRedo"), [](TVexFrame &F) { F.EditRedoExecute(); }},
        {QStringLiteral("ActEditCut"), [](TVexFrame &F) { F.EditCutExecute(); }},
        {QStringLiteral("ActEditCopy"), [](TVexFrame &F) { F.EditCopyExecute(); }},
        {QStringLiteral("ActEditPaste"), [](TVexFrame &F) { F.EditPasteExecute(); }},
        {QStringLiteral("ActEditDelete"), [](TVexFrame &F) { F.EditDeleteExecute(); }},
        {QStringLiteral("ActEditSelectAll"), [](TVexFrame &F) { F.EditSelectAllExecute(); }},
        {QStringLiteral("ActEditDeletePage"), [](TVexFrame &F) { F.EditDeletePageExecute(); }},
        {QStringLiteral("ActEditInsRowCol"), [](TVexFrame &F) { F.EditInsRowColExecute(); }},
        {QStringLiteral("ActEditDelRowCol"), [](TVexFrame &F) { F.EditDelRowColExecute(); }},
        {QStringLiteral("ActDataEdit"), [](TVexFrame &F) { F.DataEditExecute(); }},
        {QStringLiteral("ActDataFreq"), [](TVexFrame &F) { F.DataFreqExecute(); }},
        {QStringLiteral("ActDataVarChange"), [](TVexFrame &F) { F.DataVarChangeExecute(); }},
        {QStringLiteral("ActDatLayout"), [](TVexFrame &F) { F.DataLayoutExecute(); }},
        {QStringLiteral("ActDataConvertXY"), [](TVexFrame &F) { F.DataConvertXYExecute(); }},
        {QStringLiteral("ActDataDefineVect"), [](TVexFrame &F) { F.DataDefineVectExecute(); }},
        {QStringLiteral("ActDataSort"), [](TVexFrame &F) { F.DataSortExecute(); }},
        {QStringLiteral("ActDataTransform"), [](TVexFrame &F) { F.DataTransformExecute(); }},
        {QStringLiteral("ActDataFill"), [](TVexFrame &F) { F.DataFillExecute(); }},
        {QStringLiteral("ActDataFind"), [](TVexFrame &F) { F.DataFindExecute(); }},
        {QStringLiteral("ActDataReplace"), [](TVexFrame &F) { F.DataReplaceExecute(); }},
        {QStringLiteral("ActOptFont"), [](TVexFrame &F) { F.OptionsFontExecute(); }},
        {QStringLiteral("ActOptFormat"), [](TVexFrame &F) { F.OptionsFormatExecute(); }},
        {QStringLiteral("ActWinNotepad"), [](TVexFrame &F) { F.WindowShowNotepadExecute(); }},
        {QStringLiteral("ActWinArrange"), [](TVexFrame &F) { F.WindowArrangeExecute(); }},
        {QStringLiteral("ActWinCascade"), [](TVexFrame &F) { F.WindowCascadeExecute(); }},
        {QStringLiteral("ActWinCloseAll"), [](TVexFrame &F) { F.WindowCloseAllExecute(); }},
        {QStringLiteral("ActWinMinimizeAll"), [](TVexFrame &F) { F.WindowMinimizeAllExecute(); }},
        {QStringLiteral("ActWinTile"), [](TVexFrame &F) { F.WindowTileExecute(); }},
        {QStringLiteral("ActHelpIndex"), [](TVexFrame &F) { F.HelpIndexExecute(); }},
        {QStringLiteral("ActHelpWebsite"), [](TVexFrame &F) { F.HelpWebsiteExecute(); }},
        {QStringLiteral("ActFileNew"), [](TVexFrame &F) { F.FileNewExecute(); }},
        {QStringLiteral("ActFileMerge"), [](TVexFrame &F) { F.FileMergeExecute(); }},
        {QStringLiteral("ActDataTitle"), [](TVexFrame &F) { F.DataTitleExecute(); }},
        {QStringLiteral("ActDataGroup"), [](TVexFrame &F) { F.DataGroupExecute(); }},
        {QStringLiteral("ActDataFilter"), [](TVexFrame &F) { F.DataFilterExecute(); }},
        {QStringLiteral("ActAnalyStats"), [](TVexFrame &F) { F.AnalysesStatsExecute(); }},
        {QStringLiteral("ActAnalyPair"), [](TVexFrame &F) { F.AnalysesPairtestsExecute(); }},
        {QStringLiteral("ActAnalyCorr"), [](TVexFrame &F) { F.AnalyCorrExecute(); }},
        {QStringLiteral("ActAnaly2nd"), [](TVexFrame &F) { F.ActAnaly2ndExecute(); }},
        {QStringLiteral("ActGraHisto"), [](TVexFrame &F) { F.GraphHistogramsExecute(); }},
        {QStringLiteral("ActGraHisto2"), [](TVexFrame &F) { F.GraphHisto2Execute(); }},
        {QStringLiteral("ActGra2Vect"), [](TVexFrame &F) { F.Graph2VectExecute(); }},
        {QStringLiteral("ActGraRaw"), [](TVexFrame &F) { F.GraphRawExecute(); }},
        {QStringLiteral("ActGraDistrib"), [](TVexFrame &F) { F.GraphDistributionExecute(); }},
        {QStringLiteral("ActGra2Samp"), [](TVexFrame &F) { F.Graph2SampExecute(); }},
        {QStringLiteral("ActGraEdit"), [](TVexFrame &F) { F.GraphEditExecute(); }},
        {QStringLiteral("ActOptPref"), [](TVexFrame &F) { F.OptionsPreferencesExecute(); }},
        {QStringLiteral("ActHelpUpdates"), [](TVexFrame &F) { F.HelpUpdatesExecute(); }},
        {QStringLiteral("ActHelpAbout"), [](TVexFrame &F) { F.HelpAboutExecute(); }},
    };
    // The lookup uses the exact action name. A name missing here falls through to the call by
    // handler name below.
    if (const auto handler = own.constFind(name); handler != own.constEnd()) {
        (*handler)(*this);
        return;
    }
    // The last resort is a method known to Qt's meta-object system, looked up by its signature
    // without parameters: a Handler of "Foo" is searched as "Foo()". If there is no such method,
    // the command silently does nothing.
    const QByteArray signature = QByteArray(entry.Handler) + "()";
    if (*entry.Handler && metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(this, entry.Handler, Qt::DirectConnection);
}

// Fills the menu bar, the toolbars and the popup menus from the action table. It needs the actions
// from buildActions, and the toolbars must already exist because they are found by object name.
void TVexFrame::buildMenus()
{
    // The recent-file submenu was made with the frame; the File menu is filled around it.
    FileMenu->clear();
    // An entry's Category is used directly as an index into this array, so the order of the
    // categories must match FrameMenuTexts::MenuCaptions. Place 0 is the existing File menu; the
    // other seven are added to the menu bar here.
    std::array<QMenu *, 8> menus{};
    menus[0] = FileMenu;
    for (std::size_t i = 1; i < menus.size(); ++i)
        menus[i] = menuBar()->addMenu(FrameMenuTexts::MenuCaptions[i]);
    const auto entries = FrameActions();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TActionEntry &entry = entries[i];
        QMenu *menu = menus[std::size_t(entry.Category)];
        QAction *action = m_actions[int(i)];
        // Reopening is a submenu, not a plain command, so Reopen3 stands in the menu in place of
        // the action. It borrows the action's text, and UpdateActions later enables it from that
        // action's state.
        if (action->objectName() == u"ActFileReopen") {
            Reopen3->menuAction()->setObjectName(QStringLiteral("ActFileReopenItem"));
            menu->addMenu(Reopen3);
            Reopen3->setTitle(action->text());
        } else if (entry.MenuCaption) {
            // The menu item shows its own caption and runs the action.
            auto *item = menu->addAction(QString::fromLatin1(entry.MenuCaption));
            // The separate item gets its own object name, the action's name plus "Item", so that a
            // search by name does not confuse the two.
            item->setObjectName(action->objectName() + QStringLiteral("Item"));
            item->setStatusTip(action->statusTip());
            item->setCheckable(action->isCheckable());
            connect(item, &QAction::triggered, action, [action] { action->trigger(); });
            // The item is a second QAction, so state changes have to be copied to it by hand. The
            // caption is left out on purpose of this copy: a new text set by applyState does not
            // reach an item with its own caption.
            connect(action, &QAction::changed, item, [item, action] {
                item->setEnabled(action->isEnabled());
                item->setChecked(action->isChecked());
            });
        } else {
            menu->addAction(action);
        }
        // Separator and toolbar placement apply to each kind of entry, the submenu and the
        // separately captioned items included.
        if (entry.SeparatorAfter)
            menu->addSeparator();
        // The toolbar receives the action itself, not the menu item, so its button follows
        // applyState directly. An entry without a toolbar has a null ToolBar, and a name that
        // matches no toolbar is skipped.
        if (entry.ToolBar)
            if (auto *bar = findChild<QToolBar *>(QLatin1String(entry.ToolBar)))
                bar->addAction(action);
    }
    WindowMenu = menus[std::size_t(TCommandCategory::Window)];
    // The open windows follow the Window menu's commands.
    connect(WindowMenu, &QMenu::aboutToShow, this, [this] {
        // The window items are rebuilt each time the menu opens. The windowItem property tells
        // them from the fixed commands, which must stay. actions() returns a copy of the list, so
        // removing items inside the loop does not disturb it.
        for (QAction *item : WindowMenu->actions())
            if (item->property("windowItem").toBool()) {
                WindowMenu->removeAction(item);
                // Taking an item out of the menu does not delete it. Without this the items of
                // earlier openings would pile up for as long as the menu lives.
                item->deleteLater();
            }
        int n = 0;
        for (QMdiSubWindow *child : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            // The number doubles as the keyboard mnemonic: a third window titled Results becomes
            // "&3 Results". From the tenth window on only the first digit is the mnemonic, so 10
            // shares the 1 with the first window.
            auto *item = WindowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(child->windowTitle()));
            item->setProperty("windowItem", true);
            item->setCheckable(true);
            // The mark shows the current window as it is when the menu opens; the next opening
            // computes it afresh.
            item->setChecked(child == m_mdiArea->currentSubWindow());
            connect(item, &QAction::triggered, m_mdiArea, [this, child] { m_mdiArea->setActiveSubWindow(child); });
        }
    });
    // Undo and Redo buttons drop down the same command.
    for (const char *name : {"ActEditUndo", "ActEditRedo"})
        if (auto *button = qobject_cast<QToolButton *>(EditToolBar->widgetForAction(Action(QLatin1String(name)))))
            button->setPopupMode(QToolButton::MenuButtonPopup);

    // Popup for a context menu request elsewhere in the frame; contextMenuEvent chooses between it
    // and ToolbarsPopupMenu. It reuses the actions themselves, so their enabled state needs no
    // copying.
    FramePopupMenu = new QMenu(this);
    FramePopupMenu->setObjectName(QStringLiteral("FramePopupMenu"));
    FramePopupMenu->addActions({Action(u"ActFileOpen"), Action(u"ActFileSaveDesktop"), Action(u"ActFileRestoreDesktop")});

    ToolbarsPopupMenu = new QMenu(this);
    ToolbarsPopupMenu->setObjectName(QStringLiteral("ToolbarsPopupMenu"));
    // The position i is stored as the item's data and later selects the toolbar in
    // ToolBarOfMenuItem. ToolbarMenuCaptions and ToolbarMenuBars must therefore list the toolbars
    // in the same order.
    for (int i = 0; i < int(FrameMenuTexts::ToolbarMenuCaptions.size()); ++i) {
        QAction *item = ToolbarsPopupMenu->addAction(FrameMenuTexts::ToolbarMenuCaptions[std::size_t(i)]);
        item->setCheckable(true);
        item->setData(i);
        ConnectCommand(item, &QAction::triggered, this, [this, item] { ToolbarPopoupClick(item); });
    }
    ToolbarsPopupMenu->addSeparator();
    QAction *reset = ToolbarsPopupMenu->addAction(FrameMenuTexts::ToolbarsReset);
    reset->setObjectName(QStringLiteral("Resettoolbars1"));
    ConnectCommand(reset, &QAction::triggered, this, [this] { Resettoolbars1Click(); });
    // The check marks are read from the toolbars just before the menu shows, since a toolbar can
    // also be hidden or shown by other means, such as a restored layout.
    connect(ToolbarsPopupMenu, &QMenu::aboutToShow, this, [this] { ToolbarsPopupMenuPopup(); });
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { ToolbarsPopupMenu->popup(statusBar()->mapToGlobal(Pos)); });
    // The dock area's own toolbar menu is replaced by ours.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Connects the frame to the signals that come from outside it. The actions need not exist yet,
// because ApplicationEvents1Idle returns at once while m_actions is empty.
void TVexFrame::connectMessages()
{
    connect(&DataSetNotifier(), &TDataSetNotifier::WM_DATACHANGED, this,
            [this](const QString &FileName, bool Saved) { RunCommand([&] { WMDataChanged(FileName, Saved); }); });
    connect(&ErrorQueue(), &TErrorQueue::WM_SHOWQUEUEDERROR, this,
            [this](int WParam) { RunCommand([&] { WMShowQueuedError(WParam); }); });
    // The queue calls this function directly and gets its return value, which a signal connection
    // would not deliver. With ShowQueuedErrorPing the frame answers with the same value and shows
    // nothing.
    ErrorQueue().SetFramePing([this](int WParam) { return WMShowQueuedError(WParam); });
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this] { WMDrawClipboard(); });
    // dataChanged reports later changes only, so the text already on the clipboard at start has to
    // be read once here.
    WMDrawClipboard();
    // The states follow the frame's idle moments: each time the event loop is
    // about to wait, the rules run and only changed states reach the actions.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ApplicationEvents1Idle(); });
    setAcceptDrops(true);
}

// --- Active window and enabling ---

TActiveKind TVexFrame::ActiveWindowKind() const
{
    // currentSubWindow keeps its answer while another application or a dialog has the focus;
    // activeSubWindow would give null then and the commands would lose their target.
    QMdiSubWindow *active = m_mdiArea->currentSubWindow();
    if (!active)
        return TActiveKind::None;
    // The window members may be null, but active is not at this point, so a window that does not
    // exist can never match.
    if (active == Notepad)
        return TActiveKind::NotepadWindow;
    if (active == GraphicsWin)
        return TActiveKind::Graphs;
    if (active == ResultsWin)
        return TActiveKind::Results;
    if (active == DataEditor)
        return TActiveKind::Editor;
    if (active == StatusWin)
        return TActiveKind::Status;
    // A child window that is none of the known ones also gives None. Snapshot still reports
    // ChildActive for it, so the two values must not be taken for the same test.
    return TActiveKind::None;
}

bool TVexFrame::IsDataWindowActive() const
{
    // Counts the status window as well as the editor, since both belong to the open data set.
    const TActiveKind kind = ActiveWindowKind();
    return kind == TActiveKind::Status || kind == TActiveKind::Editor;
}

bool TVexFrame::IsBusy() const
{
    // Without StatusCtrls the frame counts as idle.
    return StatusCtrls && StatusCtrls->Busy();
}

bool TVexFrame::IsSafe() const
{
    // Takes a complete new snapshot, so the answer reflects the present moment and not the last
    // idle pass. WindowHasContents works the same way.
    return FrameCommands::IsSafe(Snapshot());
}

bool TVexFrame::WindowHasContents() const
{
    return FrameCommands::WindowHasContents(Snapshot());
}

// Collects the values that the command rules need into one plain record, so that FrameCommands can
// decide without touching a window. It runs on each idle pass and should stay cheap and free of
// side effects.
TFrameSnapshot TVexFrame::Snapshot() const
{
    TFrameSnapshot s;
    s.Kind = ActiveWindowKind();
    s.Busy = IsBusy();
    s.DesktopLoading = DesktopLoading;
    s.ChildActive = m_mdiArea->currentSubWindow() != nullptr;
    s.AnyChild = !m_mdiArea->subWindowList().isEmpty();
    // A window that does not exist counts as empty, here and for the graphs below. GraphsExists
    // keeps a missing graphics window distinguishable from an empty one.
    s.ResultsEmpty = !ResultsWin || ResultsWin->IsEmpty();
    s.GraphsExists = GraphicsWin != nullptr;
    s.GraphsEmpty = !GraphicsWin || GraphicsWin->IsEmpty();
    s.MemoSelection = Notepad && Notepad->Memo1 && Notepad->Memo1->textCursor().hasSelection();
    // Uses the flag kept by WMDrawClipboard instead of asking the system clipboard on each idle
    // pass.
    s.ClipboardText = m_clipboardText;
    s.EditorOpen = DataEditor != nullptr;
    s.NotepadOpen = Notepad != nullptr;
    // Kind is Editor only when the current window equals DataEditor, so the pointer is not null
    // inside this block. In other cases the selection fields keep their initial values.
    if (s.Kind == TActiveKind::Editor) {
        s.ColumnsSelected = DataEditor->ColumnsSelected();
        s.RowsSelected = DataEditor->RowsSelected();
        // The editor may have no sheet; the block row is then 0.
        s.BlockRow = DataEditor->Sheet ? DataEditor->Sheet->GetBlockRow() : 0;
    }
    s.RecentCount = m_recentFiles->Count();
    s.DesktopReadOnly = m_desktop->ReadOnly;
    // Undo and redo belong to the active form. Without a form, or with a form that has no stack,
    // HasUndoStack and the two records stay as initialised.
    if (TDRVForm *form = activeForm(); form && form->UndoStack()) {
        s.HasUndoStack = true;
        TUndoActionState undo;
        TUndoActionState redo;
        form->UndoStack()->GetUndoInfo(undo);
        form->UndoStack()->GetRedoInfo(redo);
        s.Undo = {undo.Caption, undo.Hint, undo.Enabled};
        s.Redo = {redo.Caption, redo.Hint, redo.Enabled};
    }
    s.Data = ReadDataSetFlags(CurrentDataSet);
    s.HelpAvailable = HelpService().IsInstalled();
    return s;
}

void TVexFrame::applyState(int Index, const TCommandState &State)
{
    // Index addresses m_actions and the action table alike, which holds because buildActions keeps
    // the table's order.
    QAction *action = m_actions[Index];
    const TActionEntry &entry = FrameActions()[std::size_t(Index)];
    action->setEnabled(State.Enabled);
    if (action->isCheckable())
        action->setChecked(State.Checked);
    // An empty caption or hint in the state means the table's own text. Falling back to it here
    // also brings the standard text back once a special caption, such as one from the undo stack,
    // no longer applies.
    action->setText(State.Caption.isEmpty() ? QString::fromLatin1(entry.Caption) : State.Caption);
    const QString hint = State.Hint.isEmpty() ? QString::fromLatin1(entry.Hint) : State.Hint;
    action->setToolTip(ShortHint(hint));
    action->setStatusTip(LongHint(hint));
}

// Computes the states afresh and passes on only those that differ from the last pass. Setting
// unchanged values each time could cause repaints, which wake the event loop and bring on the next
// idle pass.
void TVexFrame::UpdateActions()
{
    TCommandStates states = FrameCommands::compute(Snapshot());
    // m_states holds nothing useful before the first pass, so m_statesApplied forces each action
    // to be set once.
    for (int i = 0; i < int(states.Actions.size()); ++i)
        if (!m_statesApplied || states.Actions[std::size_t(i)] != m_states.Actions[std::size_t(i)])
            applyState(i, states.Actions[std::size_t(i)]);
    // The recent-file entries are not in the action table and share a single flag. A place in the
    // list without an action is skipped.
    if (!m_statesApplied || states.RecentItemsEnabled != m_states.RecentItemsEnabled)
        for (int i = 0; i < m_recentFiles->Count(); ++i)
            if (QAction *item = m_recentFiles->Action(i))
                item->setEnabled(states.RecentItemsEnabled);
    // The submenu is shown instead of the ActFileReopen action, so the state has to be set on it
    // separately.
    Reopen3->setEnabled(states[u"ActFileReopen"].Enabled);
    // Must stay after the last use of states, because the move empties it. The stored copy is what
    // the next pass compares with.
    m_states = std::move(states);
    m_statesApplied = true;
}

void TVexFrame::ApplicationEvents1Idle()
{
    // The event loop may already run before buildActions has filled the list; the updates below
    // would then index into nothing.
    if (m_actions.isEmpty())
        return;
    UpdateActions();
    if (TDRVForm *form = activeForm())
        form->UpdateStatus();
    else if (!m_modifiedPanel->text().isEmpty())
        // QLabel::clear repaints even an empty label, and the repaint wakes
        // the loop that runs this handler again: an idle frame must stay still.
        m_modifiedPanel->clear();
}

// --- Frame messages ---

int TVexFrame::WMShowQueuedError(int WParam)
{
    // The ping is answered before anything else, so asking whether the frame responds does not end
    // a wait state or take an error off the queue.
    if (WParam == ShowQueuedErrorPing)
        return ShowQueuedErrorPing;
    // Busy displays are ended before a message opens: the wait state, one level of override
    // cursor, the progress display and the splash screens. This happens even if the queue then
    // proves to be empty.
    ResetWait();
    QApplication::restoreOverrideCursor();
    if (StatusCtrls)
        StatusCtrls->Finish();
    CloseSplashScreens();
    // The newest error first: each message shows the newest one still queued.
    const std::unique_ptr<TBugRec> record = ErrorQueue().TakeNewest();
    // The record may already have been taken by an earlier message, so an empty queue is a normal
    // case. The record is owned here and freed on return.
    if (!record)
        return 0;
    // A value of 1 shows the bare message text. Other values open the fuller report, with the data
    // set's summary, or an empty list if no data set is open.
    if (WParam == 1)
        ShowErrorMessage(record->Msg);
    else
        ShowQueuedError(*record, CurrentDataSet ? CurrentDataSet->GetSummary() : QStringList());
    return 0;
}

void TVexFrame::WMDataChanged(const QString &FileName, bool Saved)
{
    Q_UNUSED(FileName);
    // The status window is refreshed on each change, saved or not; only the recent list depends on
    // Saved.
    if (StatusWin)
        StatusWin->UpdateInfo();
    // A desktop being written saves its data file too: the desktop, not the
    // data file, goes to the recent list then.
    if (Saved && !DesktopSaving && CurrentDataSet)
        m_recentFiles->AddFile(CurrentDataSet->GetFileName());
}

void TVexFrame::WMCloseAll()
{
    m_desktop->CloseAll();
}

void TVexFrame::WMDrawClipboard()
{
    // Runs at start and on each clipboard change, and keeps just the one fact Snapshot needs. A
    // clipboard without content counts as having no text.
    const QMimeData *content = QGuiApplication::clipboard()->mimeData();
    m_clipboardText = content && content->hasText();
}

void TVexFrame::ShowAppHint(const QString &Hint)
{
    m_messagePanel->setText(Hint);
}

void TVexFrame::AbortBtnClick()
{
    // The request goes out only while something is running, so a late click after the end has no
    // effect.
    if (StatusCtrls && StatusCtrls->Busy())
        StatusCtrls->AskAbort();
}

// --- Toolbars ---

QToolBar *TVexFrame::ToolBarOfMenuItem(int Index) const
{
    // Gives null for an index outside the table and for a toolbar that was never created; the
    // callers test for it.
    if (Index < 0 || Index >= int(FrameMenuTexts::ToolbarMenuBars.size()))
        return nullptr;
    return findChild<QToolBar *>(QLatin1String(FrameMenuTexts::ToolbarMenuBars[std::size_t(Index)]));
}

void TVexFrame::ToolbarsPopupMenuPopup()
{
    for (QAction *item : ToolbarsPopupMenu->actions())
        if (!item->isSeparator() && item->isCheckable())
            if (QToolBar *bar = ToolBarOfMenuItem(item->data().toInt()))
                item->setChecked(bar->isVisibleTo(this));
}

void TVexFrame::ToolbarPopoupClick(QAction *Item)
{
    QToolBar *bar = ToolBarOfMenuItem(Item->data().toInt());
    if (!bar)
        return;
    bar->setVisible(!bar->isVisibleTo(this));
    // The click has already toggled the check mark by itself. Setting it from the toolbar makes
    // the two agree whatever the mark was before.
    Item->setChecked(bar->isVisibleTo(this));
}

void TVexFrame::Resettoolbars1Click()
{
    // All toolbars are shown first, which is the whole reset when no default layout is stored. The
    // layout must come afterwards, since restoreState also sets which toolbars are visible.
    for (int i = 0; i < int(FrameMenuTexts::ToolbarMenuBars.size()); ++i)
        if (QToolBar *bar = ToolBarOfMenuItem(i))
            bar->setVisible(true);
    TDRVIniFile *store = AppSettings();
    if (!store)
        return;
    const QString layout = store->ReadString(FrameKeys::DefaultToolbarSection, FrameKeys::ToolbarLayout, QString());
    // The layout is kept as Base64 text, because the window state is binary and the settings store
    // holds strings.
    if (!layout.isEmpty())
        restoreState(QByteArray::fromBase64(layout.toLatin1()));
}

// --- Events ---

bool TVexFrame::event(QEvent *event)
{
    // The long half of a hint goes to the message panel, not over the whole bar.
    if (event->type() == QEvent::StatusTip) {
        // Moving off an item sends an empty tip, which clears the panel in the same way. Returning
        // true keeps QMainWindow from showing the tip in the status bar too.
        ShowAppHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TVexFrame::keyPressEvent(QKeyEvent *event)
{
    // F1 reaches this point only if the focused child has not used the key itself.
    if (event->key() == Qt::Key_F1) {
        HelpService().ShowContext(FrameHelpContext);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TVexFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Takes a drag with URLs of any kind; whether one of them is a local file is decided in
    // dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TVexFrame::dropEvent(QDropEvent *event)
{
    // The first local file opens; further files are ignored.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web addresses and other non-local URLs are passed over. If no local file remains, the
        // drop is not accepted and nothing opens.
        if (!url.isLocalFile())
            continue;
        event->acceptProposedAction();
        const QString file = url.toLocalFile();
        RunCommand([this, &file] { OpenFile(file); });
        return;
    }
}

void TVexFrame::contextMenuEvent(QContextMenuEvent *event)
{
    // Over the dock areas the toolbar menu, elsewhere the frame's own menu.
    QWidget *under = childAt(event->pos());
    // childAt gives null where no child widget covers the point, and such a spot counts as dock
    // area.
    if (qobject_cast<QToolBar *>(under) || under == nullptr)
        ToolbarsPopupMenu->popup(event->globalPos());
    else
        FramePopupMenu->popup(event->globalPos());
    event->accept();
}
