#pragma once

#include "interaction/UndoStack.h"

#include <QString>

#include <cstdint>

class TDRVBaseChart;
class TGraphPages;

// The graphs window's undo items. Each keeps what it removed as saved graphs
// in a temporary file (made exclusively, mode 0600) that lives as long as
// the item.
class TGRBaseUndoItem : public TUndoItem
{
public:
    TGRBaseUndoItem(TGraphPages &Pages, int PageIndex);

    // The chart of PageIndex; nil when that is no page.
    TDRVBaseChart *GetChart() const;

    int PageIndex = -1;

protected:
    TGraphPages &m_pages;
};

// Deleting a page: its chart goes into the temporary file, and undo puts it
// back at its page index, in its group at its former place; a group that
// went with its only page comes back with its caption.
class TGRDelPageUndoItem : public TGRBaseUndoItem
{
public:
    // GroupIndex and ItemIndex: where the page's item is (-1, -1: unknown).
    TGRDelPageUndoItem(TGraphPages &Pages, int PageIndex, int GroupIndex, int ItemIndex);
    ~TGRDelPageUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override;
    void Undo() override;
    void Redo() override;

    QString TempFileName;
    QString Caption;
    int GroupIndex = -1;
    int ItemIndex = -1;
    // Kept only when the page was the only page of its group.
    QString GroupCaption;
    bool WasAlone = false;
};

// Deleting a group with all its pages: each page goes into the temporary
// file as its page index (32 bits) and its saved graph.
class TGRDelGroupUndoItem : public TGRBaseUndoItem
{
public:
    // ItemIndex is not used (callers give -1).
    TGRDelGroupUndoItem(TGraphPages &Pages, int PageIndex, int GroupIndex, int ItemIndex = -1);
    ~TGRDelGroupUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override;
    void Undo() override;
    void Redo() override;

    QString TempFileName;
    QString GroupCaption;
    int GroupIndex = -1;
    // The number of pages the file holds; undo reads exactly these.
    std::int32_t PageCount = 0;
};

// Deletes page Index (-1: the active page) through Stack; nothing without a
// page. A full stack is told after the push, and the page is deleted all
// the same. Answers whether a page was deleted.
bool DeleteGraphPage(TGraphPages &Pages, TUndoStack &Stack, int Index);
// Deletes group Group with its pages through Stack (nothing without an
// active page or for an index that is no group).
bool DeleteGraphGroup(TGraphPages &Pages, TUndoStack &Stack, int Group);
