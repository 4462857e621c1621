#pragma once

#include "interaction/FormStorage.h"

#include <QColor>
#include <QDialog>

class QBoxLayout;
class QDialogButtonBox;
class QPushButton;

// Base of every modal dialog: theme colour, the dialog font, placement on
// the main window (or the screen before the main window is shown), and the
// storage of its position and chosen control values, read back on each show
// and written only when the dialog closes with OK.
//
// Two-phase construction: construct, register stored properties, then
// initialize() (which runs FormCreate); showing an uninitialised dialog
// initialises it first. The settings section is the dialog's objectName.
class TBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TBaseDialog(QWidget *parent = nullptr);
    ~TBaseDialog() override;

    void initialize();

    // Help context of the dialog.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Opens the dialog's help page, for F1 and the Help button; by default
    // the page of Tag.
    virtual void ShowHelp();

    TFormStorage &FormStorage() { return m_storage; }
    // The result the dialog is closing with, during FormCloseQuery and FormClose.
    int ModalResult() const { return m_closingResult; }

    // "ThemeColor" from the settings root; invalid (keep the style's colour)
    // when missing, when it names a system colour (the button face) or when
    // there is no settings store.
    static QColor ThemeColor();
    // The colour of a stored colour value (0x00BBGGRR); invalid for system colours.
    static QColor ColorFromTColor(int value);
    // Fills widget's background with colour (nothing for an invalid colour).
    static void ApplyThemeColor(QWidget *widget, const QColor &colour);
    // The dialog font by Windows version: "Segoe UI" 8 from Vista on,
    // "Tahoma" 8 from XP on, each only when installed; otherwise the font
    // is kept (false).
    static bool DialogFontFor(int winVersion, QFont &font);

    void done(int result) override;

protected:
    // Descendants call the base version first.
    virtual void FormCreate();
    virtual void FormShow();
    // Whether the dialog may close with ModalResult(); the base stores the
    // values exactly when it is OK (Accepted).
    virtual bool FormCloseQuery();
    virtual void FormClose();

    // Lays the dialog out again at once from Changed's layout up, so that its
    // size hints hold a text set while it is shown (a layout tells the one
    // above it only through a later event); then adjustSize() sizes the
    // dialog to the new text.
    void LayOutFrom(QWidget *Changed);

    void showEvent(QShowEvent *event) override;
    // F1, wherever the focus is in the dialog, opens its help page.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TFormStorage m_storage;
    int m_tag = 0;
    int m_closingResult = QDialog::Rejected;
    bool m_initialized = false;
    bool m_storageActive = false;
};

// The standard button panel: "OK" (default), "Cancel" and "&Help"; Help
// opens the dialog's help page (ShowHelp).
class TBaseButtonDialog : public TBaseDialog
{
    Q_OBJECT
public:
    // The area above (or left of) the buttons where descendants put controls.
    QWidget *ClientArea() const { return m_client; }
    QDialogButtonBox *ButtonPanel() const { return m_buttons; }
    QPushButton *OKBtn() const { return m_ok; }
    QPushButton *CancelBtn() const { return m_cancel; }
    QPushButton *HelpBtn() const { return m_help; }

    void HelpBtnClick();

protected:
    TBaseButtonDialog(Qt::Orientation buttons, QWidget *parent);

private:
    QWidget *m_client;
    QDialogButtonBox *m_buttons;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

// Buttons along the bottom.
class TBaseBBDialog : public TBaseButtonDialog
{
    Q_OBJECT
public:
    explicit TBaseBBDialog(QWidget *parent = nullptr);
};

// Buttons down the right side.
class TBaseRBDialog : public TBaseButtonDialog
{
    Q_OBJECT
public:
    explicit TBaseRBDialog(QWidget *parent = nullptr);
};
