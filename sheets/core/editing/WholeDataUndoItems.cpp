// The whole-data items: the data set kept in temporary files around a sort,
// a transform, a Replace All or a change of layout.

#include "editing/DataEditorUndoItems.h"

#include "dataset/VexDataSet.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"

#include <QFile>

namespace {

// The stream version the temporary files are written in.
constexpr std::uint16_t DataFileStreamVersion = 7;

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
    }
    ReadDataFile(data, UndoFile);
    Editor.UpdateSheet();
    data.StepModified(false);
}

void TSSBaseDataManip::Redo()
{
    TSSDataUndoItem::Redo();
    TVex2Dat &data = GetEditorData();
    ReadDataFile(data, RedoFile);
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
