#pragma once

#include <QList>

// The logic of the error dialog's report wizard and of its unfolding, kept
// apart from the widgets so that it is tested without a window.

enum class TReportPage { StartPage, DescrPage, ReportMethodPage, AttachPage, MailPage, PrintPage, CopyPage };

// The wizard's pages visited, for Back. Next pushes the page it goes to;
// Back removes the top.
class TReportWizardNav
{
public:
    explicit TReportWizardNav(bool emailPossible = true) : m_emailPossible(emailPossible) { Restart(); }

    void SetEmailPossible(bool possible) { m_emailPossible = possible; }
    bool EmailPossible() const { return m_emailPossible; }

    // Back to StartPage as the only page on the stack.
    void Restart();
    TReportPage Current() const { return m_stack.last(); }
    const QList<TReportPage> &PageStack() const { return m_stack; }

    bool CanGoBack() const { return m_stack.size() > 1; }
    // Pages after which the wizard has no Next.
    bool CanGoNext() const;
    // The page Next leads to from the current one. On ReportMethodPage
    // methodIndex is the chosen radio button among those shown: with e-mail
    // 0 Internet, 1 e-mail message, 2 hard copy; without e-mail (the Internet
    // choice removed) 0 e-mail message, 1 hard copy.
    TReportPage NextPage(int methodIndex) const;
    TReportPage Next(int methodIndex);
    TReportPage Back();

private:
    bool m_emailPossible;
    QList<TReportPage> m_stack;
};

// Height and top of the error dialog when the wizard is unfolded or folded.
// The top of the first unfolding is remembered; unfolding moves the dialog up
// by half the added height from there, but never above the screen's top, and
// folding puts it back.
class TUnfoldPlacement
{
public:
    TUnfoldPlacement(int collapsedHeight, int fullHeight)
        : m_collapsedHeight(collapsedHeight), m_fullHeight(fullHeight)
    {
    }

    bool Unfolded() const { return m_unfolded; }
    int FirstTop() const { return m_firstTop; }
    // Starts folded again (each time the dialog is shown).
    void Collapse() { m_unfolded = false; }
    // Switches between folded and unfolded; currentTop is the dialog's top
    // now. Returns the new height and top.
    struct Geometry
    {
        int Height;
        int Top;
    };
    Geometry Toggle(int currentTop);

private:
    int m_collapsedHeight;
    int m_fullHeight;
    int m_firstTop = 0;
    bool m_firstTopTaken = false;
    bool m_unfolded = false;
};
