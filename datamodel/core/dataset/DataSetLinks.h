#pragma once

#include "variables/VarTypes.h"
#include "variables/VexVariant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVex2Dat;
class TVexTempGroup;

// What a data set holds beside its variables' names, types and values, and
// what neither the binary stream nor a copy of a variable carries back into
// place: the vector pairs, each variable's filter, selection flag and
// confirmed grouping, the filter variable and whether the filter is on, the
// current subgrouping, and the variables the dialogs remember. The items
// that put a data set back from the stream or from copies of variables keep
// these links beside them and restore them, so that an undo or a redo leaves
// no analysis running without its pairs, subgroups or filter.
class TDataSetLinks
{
public:
    TDataSetLinks();
    ~TDataSetLinks();
    TDataSetLinks(TDataSetLinks &&) noexcept;
    TDataSetLinks &operator=(TDataSetLinks &&) noexcept;
    TDataSetLinks(const TDataSetLinks &) = delete;
    TDataSetLinks &operator=(const TDataSetLinks &) = delete;

    // The links of Data as they stand.
    static TDataSetLinks Capture(const TVex2Dat &Data);
    // Puts the links back onto Data, whose variables are again those of the
    // capture, in the same order. A variable of another class than at the
    // capture keeps its own links, and a link that names no variable of the
    // kind it needs (a damaged or foreign undo file) is dropped, so that
    // nothing points where it must not.
    void Restore(TVex2Dat &Data) const;

private:
    struct TVariableLinks
    {
        QString ClassName;
        std::int32_t PairIndex = 0;
        TFilterOp FilterOp = foNone;
        TVexVariant FilterValue;
        bool Selected = true;
        bool GroupingConfirmed = false;
    };

    std::vector<TVariableLinks> m_variables;
    int m_filterVarIndex = 0;
    bool m_filterActive = false;
    // A copy of the subgrouping (nil for none).
    std::unique_ptr<TVexTempGroup> m_subgrouping;
    // 1-based positions; 0 for none.
    int m_selectedIndex = 0;
    int m_secondIndex = 0;
    int m_weightIndex = 0;
};
