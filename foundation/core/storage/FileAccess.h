#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

// Who may use a file: its mode bits, its owner, its group and its access
// list (POSIX ACL). A file given an access takes its access list, or where
// it has none or the list cannot be given, the permission bits (0777); never
// the set-user-ID, set-group-ID or sticky bit.
struct TFileAccess
{
    // Mode bits (07777). Of a file with an extended access list, the group
    // bits are the rights of the owning group's entry within the mask, not
    // the mask that st_mode shows: the bits given where the list cannot be,
    // so that nobody gains a right.
    mode_t Mode = 0;
    uid_t Owner = static_cast<uid_t>(-1);
    gid_t Group = 0;
    // The access list in libacl's external form (acl_copy_ext); empty where
    // the file system keeps none.
    QByteArray Acl;
};

namespace FileStreamTest {
// A fault of the file system's access lists, made for tests: every read
// (Read) or every give (Give) of a file's access list fails with EIO.
enum class TAclFault { None, Read, Give };
// Gives the previous setting.
TAclFault SetAclFault(TAclFault Fault);
} // namespace FileStreamTest

// The access of the regular file open as Fd (an O_PATH descriptor too),
// whose status is Info. Where the file has an extended list, Mode's group
// bits are those of the owning group's entry within the mask; where the list
// cannot be read, the group bits may be a mask, and no group rights are kept.
TFileAccess AccessOfOpenFile(int Fd, const struct stat &Info);

// Gives the new file Fd (made by this process, mode 0600) the access of the
// file it stands for. The owner and the group are given where the process
// may (the superuser gives any owner, a member of the group that group).
// Where it may not, the file stays the process's own, in the group it got,
// and its access list gives every user and group exactly the rights it had
// to Access's file, the old owner and group included, and the process's own
// user those it had there; the owner's new group gets no right that any of
// its members lacked. Where that list cannot be given, the bits say what
// they can of it, and nobody gains a right.
void GiveAccess(int Fd, const TFileAccess &Access);
