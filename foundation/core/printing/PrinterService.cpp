#include "printing/PrinterService.h"

#include <utility>

void TPrinterService::SetSource(TSource Source)
{
    m_source = std::move(Source);
    m_current = -1;
    Refresh();
}

void TPrinterService::Refresh()
{
    const QString selected = CurrentName();
    m_list = m_source ? m_source() : TPrinterList{};
    if (m_list.DefaultIndex >= Count())
        m_list.DefaultIndex = -1;
    m_current = -1;
    if (!selected.isEmpty())
        SelectByName(selected);
    if (m_current < 0)
        m_current = DefaultIndex();
}

int TPrinterService::DefaultIndex() const
{
    if (!HasPrinters())
        return -1;
    return m_list.DefaultIndex >= 0 ? m_list.DefaultIndex : 0;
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
    const int i = int(m_list.Names.indexOf(Name));
    if (i < 0)
        return false;
    m_current = i;
    return true;
}

QString TPrinterService::CurrentName() const
{
    const int i = PrinterIndex();
    return i >= 0 && i < Count() ? m_list.Names.at(i) : QString();
}

TPrinterService &Printer()
{
    static TPrinterService service;
    return service;
}
