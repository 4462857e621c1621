// The whole-data items: the data set kept in temporary files around a sort,
// a transform, a Replace All or a change of layout.

#include "editing/DataEditorUndoItems.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "interaction/MessageDialogs.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"

#include <QCoreApplication>
#include <QFile>

#include <new>

namespace {

// The stream version the temporary files are written in.
constexpr std::uint16_t DataFileStreamVersion = 7;

// A file the item cannot read back (damaged, gone, or refused) leaves the
// data set as it is: the user is told so and why, and the item stays the
// one to undo or redo, so that it can be tried again.
const char *const UndoNotRestoredMessage =
    "Undo failed\r\n\r\nThe data set was not restored: %1\r\n\r\n"
    "It has been left as it was, and the undo can be tried again.";
const char *const RedoNotRestoredMessage =
    "Redo failed\r\n\r\nThe data set was not restored: %1\r\n\r\n"
    "It has been left as it was, and the redo can be tried again.";

QString Tr(const char *Text)
{
    return QCoreApplication::translate("TSSBaseDataManip", Text);
}

} // namespace

TSSBaseDataManip::TSSBaseDataManip(TDataEditorHost &editor, int page, int col, int row)
    : TSSDataUndoItem(editor, page, col, row)
{
    UndoFile = MakeTempFileName();
    try {
        WriteDataFile(GetEditorData(), UndoFile);
    } catch (...) {
        QFile::remove(UndoFile);
        throw;
    }
    // The stream leaves the pairs, the subgrouping and the filter out.
    KeepLinksBefore();
}

TSSBaseDataManip::~TSSBaseDataManip()
{
    if (!UndoFile.isEmpty())
        QFile::remove(UndoFile);
    if (!RedoFile.isEmpty())
        QFile::remove(RedoFile);
}

void TSSBaseDataManip::WriteDataFile(const TVex2Dat &Data, const QString &FileName)
{
    // The file exists (made exclusively with mode 0600) and is written in
    // place, so that it keeps its mode.
    TVersionFileStream stream(FileName, fmOpenWrite);
    stream.Version = DataFileStreamVersion;
    Data.SaveToStream(stream);
    stream.Flush();
}

void TSSBaseDataManip::ReadDataFile(TVex2Dat &Data, const QString &FileName)
{
    TVersionFileStream stream(FileName, fmOpenRead);
    stream.Version = DataFileStreamVersion;
    Data.LoadFromStream(stream);
}

void TSSBaseDataManip::RestoreFrom(TVex2Dat &Data, const QString &FileName, const char *FailureMessage)
{
    // LoadFromStream changes nothing unless it has read the whole file.
    try {
        ReadDataFile(Data, FileName);
    } catch (const EVexError &e) {
        ShowErrorMessage(Tr(FailureMessage).arg(e.message()), 0, true);
    } catch (const std::bad_alloc &) {
        ShowErrorMessage(Tr(FailureMessage).arg(Tr("Out of memory")), 0, true);
    }
}

void TSSBaseDataManip::Undo()
{
    TSSDataUndoItem::Undo();
    TVex2Dat &data = GetEditorData();
    if (RedoFile.isEmpty()) {
        const QString name = MakeTempFileName();
        try {
            WriteDataFile(data, name);
        } catch (...) {
            QFile::remove(name);
            throw;
        }
        RedoFile = name;
        KeepLinksAfter();
    }
    RestoreFrom(data, UndoFile, UndoNotRestoredMessage);
    RestoreLinksBefore();
    Editor.UpdateSheet();
    data.StepModified(false);
}

void TSSBaseDataManip::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    RestoreFrom(data, RedoFile, RedoNotRestoredMessage);
    RestoreLinksAfter();
    Editor.UpdateSheet();
    data.StepModified(true);
}

// ---- TSSSortDataUndoItem --------------------------------------------------------

TSSSortDataUndoItem::TSSSortDataUndoItem(TDataEditorHost &editor, int page, int col, int row, int FirstVarArg,
                                         int SecondVarArg, bool AscendingFirstArg, bool AscendingSecondArg)
    : TSSBaseDataManip(editor, page, col, row)
    , FirstVar(FirstVarArg)
    , SecondVar(SecondVarArg)
    , AscendingFirst(AscendingFirstArg)
    , AscendingSecond(AscendingSecondArg)
{
}

void TSSSortDataUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    int first = -1;
    int last = -1;
    // Whole columns selected: only they move with the sort.
    if (const auto block = Editor.SelectionBlock(); block && block->Row1 == -1 && block->Col1 != -1) {
        first = block->Col1;
        last = block->Col2;
    }
    data.SortCases(FirstVar, SecondVar, AscendingFirst, AscendingSecond, first, last);
    Editor.UpdateSheet();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}

// ---- TSSTransformDataUndoItem ---------------------------------------------------

TSSTransformDataUndoItem::TSSTransformDataUndoItem(TDataEditorHost &editor, int page, int col, int row,
                                                   int VariableIndex, int KindArg, bool AddOneArg)
    : TSSBaseDataManip(editor, page, col, row)
    , Index(VariableIndex)
    , Kind(KindArg)
    , AddOne(AddOneArg)
{
}

void TSSTransformDataUndoItem::Execute()
{
    TVex2Dat &data = GetEditorData();
    data.TransformVariables(Index, Kind, AddOne);
    Editor.UpdateSheet();
    Editor.UpdateStatusInfo();
    data.StepModified(true);
}
