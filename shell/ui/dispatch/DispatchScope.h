#pragma once

#include "interaction/StatusCtrls.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TVex2Dat;
struct TVarSelection;

// The preparation and the clean-up every analysis and graph command shares.
// Prepare removes the blank rows, swaps in the filtered copy while the data
// filter is on (rebuilt only when the data or the filter changed since the
// last command) and sets or clears the subgrouping chosen in the dialog.
// The destructor, on every exit once Prepare began (success, an exception,
// the silent abort, a variable that cannot be resolved), frees the kept
// temporaries, ends the busy state, puts the unfiltered data set back and
// sends WM_DATACHANGED.
class TDispatchScope
{
public:
    TDispatchScope() = default;
    ~TDispatchScope();
    TDispatchScope(const TDispatchScope &) = delete;
    TDispatchScope &operator=(const TDispatchScope &) = delete;

    // Raises the silent abort when no data set is open or the filter leaves no case.
    void Prepare(const TVarSelection &Selection);
    // The data set the command works on (the filtered copy while filtering).
    TVex2Dat &Working() const;
    // The unfiltered data set while it is set aside; nil otherwise.
    TVex2Dat *SetAside() const { return m_setAside; }

    // The busy state with Text, until the epilogue.
    void Busy(const QString &Text);

    // Keeps Object (a replicated variable, a temporary subgrouping or data
    // set) until the epilogue, which frees it before the data set goes back.
    template <typename T>
    T *Keep(std::unique_ptr<T> Object)
    {
        T *raw = Object.get();
        if (raw)
            m_kept.push_back(std::shared_ptr<void>(std::move(Object)));
        return raw;
    }

private:
    bool m_prepared = false;
    TVex2Dat *m_setAside = nullptr;
    std::optional<TStatusBusyScope> m_busy;
    std::vector<std::shared_ptr<void>> m_kept;
};
