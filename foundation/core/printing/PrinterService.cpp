/*
 * Caches the printer list a source function supplies, together with the selection in it. Loaded
 * reads the list when it is stale and resets the selection to the default.
 */
#include "printing/PrinterService.h"

#include <utility>

void TPrinterService::SetSource(TSource Source)
{
    m_source = std::move(Source);
    m_list = TPrinterList{};
    m_current = -1;
    m_stale = true;
}

const TPrinterList &TPrinterService::Loaded() const
{
    if (m_stale) {
        // Cleared first because DefaultIndex below calls Loaded again, which would otherwise
        // recurse without end.
        m_stale = false;
        m_list = m_source ? m_source() : TPrinterList{};
        if (m_list.DefaultIndex >= int(m_list.Names.size()))
            m_list.DefaultIndex = -1;
        m_current = DefaultIndex();
    }
    return m_list;
}

void TPrinterService::Refresh()
{
    // The selection is carried over by name, since a new list may shift the indexes. If that
    // printer is gone, the default stays selected.
    const QString selected = m_stale ? QString() : CurrentName();
    m_stale = true;
    Loaded();
    if (!selected.isEmpty())
        SelectByName(selected);
}

int TPrinterService::DefaultIndex() const
{
    if (!HasPrinters())
        return -1;
    return Loaded().DefaultIndex >= 0 ? m_list.DefaultIndex : 0;
}

int TPrinterService::PrinterIndex() const
{
    return HasPrinters() ? m_current : -1;
}

void TPrinterService::SetPrinterIndex(int Index)
{
    m_current = (Index < 0 || Index >= Count()) ? DefaultIndex() : Index;
}

bool TPrinterService::SelectByName(const QString &Name)
{
    // Loading must come before m_current is set, or a later load would overwrite the choice.
    const int i = int(Loaded().Names.indexOf(Name));
    if (i < 0)
        return false;
    m_current = i;
    return true;
}

QString TPrinterService::CurrentName() const
{
    const int i = PrinterIndex();
    return i >= 0 && i < Count() ? Loaded().Names.at(i) : QString();
}

TPrinterService &Printer()
{
    static TPrinterService service;
    return service;
}
