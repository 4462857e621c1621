#pragma once

#include "printing/PageMargins.h"
#include "settings/WindowPlacement.h"
#include "values/DRVFont.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class QIODevice;
class QPrinter;
class TUndoStack;

// Base of every document window (an MDI child of the main frame). Gives each
// window one undo stack, the settings kept per window class in section
// "WindowsInfo" (placement, decimals, printer, page margins, print border,
// font; every value name begins with SettingsKey), its own printer and page
// setup, its state block in desktop files, and the virtual operations
// through which the frame and the desktop treat any active window alike.
// The base does nothing for most of them.
//
// Two-phase construction: a descendant's constructor builds its widgets,
// then TDRVForm::Create<T>(...) (or initialize()) runs what overridden
// methods take part in: settings key, stored decimals, FormCreate, the theme
// colour. formDestroy() runs before the destructors (the close path and
// Destroy() call it): the undo stack is cleared there, while the items can
// still reach a complete window.
class TDRVForm : public QMdiSubWindow
{
    Q_OBJECT
public:
    ~TDRVForm() override;

    template <class T, class... Args>
    static T *Create(Args &&...args)
    {
        T *form = new T(std::forward<Args>(args)...);
        form->initialize();
        return form;
    }
    // formDestroy, then delete.
    static void Destroy(TDRVForm *form);

    void initialize();
    bool Initialized() const { return m_initialized; }

    // Fields.
    TWindowPlacement Placement;
    std::int16_t Decimals = 3;
    TPageMargins Margins;
    bool PrintBorder = false;
    TUndoStack *UndoStack() const { return m_undoStack.get(); }
    QString FileName;
    QString SettingsKey;
    int PrinterIndex = -1;
    QString PrinterName;

    // The window's printer (recreated by ResetPrinterDeviceMode).
    QPrinter *WindowPrinter() const { return m_printer.get(); }

    // Virtual operations.
    virtual void FormCreate();
    virtual void FormResize();
    // Action: true frees the window (the default), false keeps it open.
    virtual void FormClose(bool &Free);
    virtual void FormShow();
    virtual void FormActivate();
    // Key presses reach these before the focused child (key preview);
    // accepting the event consumes the key.
    virtual void FormKeyDown(QKeyEvent *Event);
    virtual void FormKeyPress(QKeyEvent *Event);
    virtual bool GetModified();
    virtual void SetModified(bool Value);
    virtual void SetDecimals(std::int16_t Value);
    virtual void Save();
    virtual void SaveAs();
    virtual void Print();
    virtual void ChangeFont();
    virtual void PrinterChanged();
    virtual void CutToClipboard();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    virtual void ClearSelection();
    virtual void SelectAll();
    virtual void SavePrinter();
    virtual void LoadPrintSettings();
    // Nothing for a nil stream.
    virtual void WritePrinterToStream(QIODevice *Stream);
    virtual void ReadPrinterFromStream(QIODevice *Stream);
    virtual void SaveFont(const TDRVFont &Font);
    // Leaves Font untouched when nothing is stored.
    virtual void LoadFont(TDRVFont &Font);
    virtual void SaveSettings();
    virtual void LoadSettings();
    // The window state block (documents/WindowStateBlock.h); overrides append
    // their fields after the base's.
    virtual void SaveToDesktop(QIODevice &Stream);
    // Version: the format version of the desktop stream (its fields vary by it).
    virtual void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version);
    virtual void UpdateStatus();
    virtual void Undo();
    virtual void Redo();
    virtual void ChangeFormat();

    // Whether the window may close now (a descendant may ask to save); the
    // base answers true.
    virtual bool FormCloseQuery();

    // File > Page Setup for this window.
    void PageSetup();
    // Selects the current printer again with the driver's default settings:
    // the window's QPrinter is made anew for the same printer.
    void ResetPrinterDeviceMode();
    // Move handler; the same as FormResize.
    void WMMove();

    // The printable page size of the window's printer in inches; the default
    // paper of a default QPrinter when no printer is installed.
    QSizeF PageSizeInches() const;

    // The rectangle of the window in normal state (tracked on every move and
    // resize in that state, since an MDI child has no normal geometry).
    QRect NormalRect() const { return m_normalRect; }
    // The window's placement now, with the tracked normal rectangle.
    TWindowPlacement CurrentPlacement() const;
    // Applies a placement (normal rectangle, then the show command:
    // 2, 6 and 7 minimized, 3 maximized).
    void ApplyPlacement(const TWindowPlacement &Value);

    // A close asked for while the busy state lasts requests the abort and is
    // carried out once the busy state has ended.
    bool ClosePending() const { return m_closePending; }

protected:
    explicit TDRVForm(QWidget *parent = nullptr);

    // Clears the undo stack; descendants release what their items use after
    // calling the base version.
    virtual void formDestroy();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class TKeyPreview;
    // Key preview: key presses for the window or a child reach FormKeyDown
    // and FormKeyPress first; answers whether the key was consumed.
    bool previewKey(QObject *watched, QEvent *event);
    void trackNormalRect();
    void savePlacement();
    void onBusyChanged(bool busy);
    // The stored settings section "WindowsInfo" value K + Suffix.
    QString key(const QString &Suffix = QString()) const;

    std::unique_ptr<TUndoStack> m_undoStack;
    // The key event last previewed and the widget it was sent to: the
    // application's filter sees an ignored key event again at each parent.
    const QEvent *m_keyEvent = nullptr;
    QPointer<QWidget> m_keyWidget;
    std::unique_ptr<QPrinter> m_printer;
    // Child object installed on the application; deleted first on destruction.
    TKeyPreview *m_keyPreview = nullptr;
    // Activation; cut on destruction (the sub-window still signals then).
    QMetaObject::Connection m_activation;
    QRect m_normalRect;
    bool m_initialized = false;
    bool m_destroyed = false;
    bool m_closePending = false;
    bool m_inShow = false;
    // FormShow has run since the window was last hidden; a change of the
    // window state is under way (Qt shows the window again inside it).
    bool m_formShown = false;
    bool m_inStateChange = false;
};
