#pragma once

#include <QObject>

// The application-wide visual style. The main frame, the graphs window and the
// dialogs follow the one styler of TAppStylerModule (AdvAppStyler1): they
// connect to its styleChanged signal, so a change of the style restyles them
// all.

// The styles of the style pack, numbered 0..15 (ThemeNames indices come from
// StyleToThemeIndex).
enum TTMSStyle {
    tsOffice2003Blue = 0,
    tsOffice2003Silver = 1,
    tsOffice2003Olive = 2,
    tsOffice2003Classic = 3,
    tsOffice2007Luna = 4,
    tsOffice2007Obsidian = 5,
    tsWindowsXP = 6,
    tsWhidbey = 7,
    tsCustom = 8,
    tsOffice2007Silver = 9,
    tsWindowsVista = 10,
    tsWindows7 = 11,
    tsTerminal = 12,
    tsOffice2010Blue = 13,
    tsOffice2010Silver = 14,
    tsOffice2010Black = 15,
};

class TAppStyler : public QObject
{
    Q_OBJECT
public:
    explicit TAppStyler(QObject *parent = nullptr) : QObject(parent) {}

    TTMSStyle Style() const { return m_style; }
    // Emits styleChanged when the style changes.
    void SetStyle(TTMSStyle Style);

signals:
    void styleChanged(TTMSStyle style);

private:
    TTMSStyle m_style = tsOffice2010Silver;
};

class TAppStylerModule : public QObject
{
    Q_OBJECT
public:
    explicit TAppStylerModule(QObject *parent = nullptr);

    // Office 2010 Silver at creation.
    TAppStyler *AdvAppStyler1;

private slots:
    // The styler's change event; it has nothing to do.
    void AdvAppStyler1Change() {}
};

// The program's instance; nil until created at start-up and after it is freed.
TAppStylerModule *AppStylerModule();
TAppStylerModule *CreateAppStylerModule();
void FreeAppStylerModule();
