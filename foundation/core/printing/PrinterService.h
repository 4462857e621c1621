#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The installed printers as the program sees them.
struct TPrinterList
{
    QStringList Names;
    // Index of the system's default printer in Names; -1 when there is none.
    int DefaultIndex = -1;
};

// The program-wide printer: the list of installed printers and the one
// currently selected. The window layer installs a source over QPrinterInfo
// (InstallSystemPrinters in printing/QtPrinterService.h); tests install a
// fixed list.
class TPrinterService
{
public:
    using TSource = std::function<TPrinterList()>;

    // Replaces the source of the printer list; the selection returns to the
    // default printer. An empty source gives no printers. The list is read on
    // its first use, not here: asking the print system costs time the
    // program's start should not pay.
    void SetSource(TSource Source);
    // Reads the list again from the source (printers come and go).
    void Refresh();

    const QStringList &Printers() const { return Loaded().Names; }
    int Count() const { return int(Loaded().Names.size()); }
    bool HasPrinters() const { return !Loaded().Names.isEmpty(); }
    // The default printer's index; 0 when the source names none but printers
    // exist; -1 without printers.
    int DefaultIndex() const;

    // Index of the selected printer (the default one until another is
    // selected); -1 without printers.
    int PrinterIndex() const;
    // -1, any other negative index and an index beyond the list select the
    // default printer.
    void SetPrinterIndex(int Index);
    // Selects the first printer of that name (case-sensitive); false and no
    // change when there is none.
    bool SelectByName(const QString &Name);
    // Name of the selected printer; empty without printers.
    QString CurrentName() const;

private:
    // The list, read from the source first if it has not been since the
    // source was set.
    const TPrinterList &Loaded() const;

    TSource m_source;
    // Filled on first use (Loaded), hence mutable.
    mutable TPrinterList m_list;
    mutable int m_current = -1;
    mutable bool m_stale = false;
};

TPrinterService &Printer();
