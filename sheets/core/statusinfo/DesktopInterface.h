#pragma once

// What the windows below the application shell ask of the desktop object
// (the frame's keeper of the open windows): the shell implements it and
// installs it while a desktop is open; tests install one that records.
class TDesktopInterface
{
public:
    virtual ~TDesktopInterface();

    // Closes every document window, asking about unsaved data and desktop
    // changes.
    virtual void CloseAll() = 0;
    // The frame's caption again (data file and desktop names).
    virtual void UpdateCaption() = 0;
    // Whether a desktop file is open; the frame's desktop object stays
    // installed without one. The base answers true.
    virtual bool HasDesktopFile() const { return true; }
    // Stores the current folder as the one to start in ("LastDir").
    virtual void SaveLastDir() {}
};

// The open desktop; null when none is open.
TDesktopInterface *CurrentDesktop();
// Installs Desktop (not owned; null: no desktop open) and returns the
// previous one.
TDesktopInterface *SetCurrentDesktop(TDesktopInterface *Desktop);

// Installs a desktop for the life of a scope.
class TDesktopScope
{
public:
    explicit TDesktopScope(TDesktopInterface *Desktop) : m_previous(SetCurrentDesktop(Desktop)) {}
    ~TDesktopScope() { SetCurrentDesktop(m_previous); }
    TDesktopScope(const TDesktopScope &) = delete;
    TDesktopScope &operator=(const TDesktopScope &) = delete;

private:
    TDesktopInterface *m_previous;
};
