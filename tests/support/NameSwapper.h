#pragma once

#include <QString>

#include <sys/types.h>

// Another user of a shared folder, played by a child process: every name
// that appears in Folder and begins with Prefix is at once replaced by a
// symbolic link to Victim (a rename over it, so the name never goes
// missing). A writer that opens or renames such a name after making it is
// then sent to the victim. Names that cannot be replaced so (folders) stay
// as they are. The child is stopped when the object ends.
class TNameSwapper
{
public:
    TNameSwapper(const QString &Folder, const QString &Prefix, const QString &Victim);
    ~TNameSwapper();
    TNameSwapper(const TNameSwapper &) = delete;
    TNameSwapper &operator=(const TNameSwapper &) = delete;

    // False when the child could not be started.
    bool Running() const { return m_child > 0; }

private:
    pid_t m_child = -1;
};
