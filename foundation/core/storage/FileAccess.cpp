#include "storage/FileAccess.h"

#include <acl/libacl.h>
#include <cerrno>
#include <map>
#include <memory>
#include <sys/acl.h>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

FileStreamTest::TAclFault g_aclFault = FileStreamTest::TAclFault::None;

struct TAclFree
{
    void operator()(void *Acl) const { ::acl_free(Acl); }
};
using TAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, TAclFree>;

// The rights of an entry as the bits 4 (read), 2 (write) and 1 (execute).
int RightsOfEntry(acl_permset_t Permissions)
{
    return (::acl_get_perm(Permissions, ACL_READ) == 1 ? 04 : 0) |
           (::acl_get_perm(Permissions, ACL_WRITE) == 1 ? 02 : 0) |
           (::acl_get_perm(Permissions, ACL_EXECUTE) == 1 ? 01 : 0);
}

// The rights of ACL_GROUP_OBJ within ACL_MASK: what the owning group may do;
// -1 when the list has no owning group's entry.
int OwningGroupRights(acl_t Acl)
{
    int group = -1;
    int mask = 07;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(Acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permissions;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            return -1;
        if (tag == ACL_GROUP_OBJ)
            group = RightsOfEntry(permissions);
        else if (tag == ACL_MASK)
            mask = RightsOfEntry(permissions);
    }
    return group < 0 ? -1 : group & mask;
}

// What each user and group may do with a file, as its access list grants it
// (POSIX.1e): the rights of named users, named groups and the owning group
// within the mask.
struct TRights
{
    uid_t Owner = 0;
    gid_t Group = 0;
    int OwnerRights = 0;
    int GroupRights = 0;
    int OtherRights = 0;
    std::map<uid_t, int> Users;
    std::map<gid_t, int> Groups;
};

TRights RightsIn(const TFileAccess &Access)
{
    TRights rights;
    rights.Owner = Access.Owner;
    rights.Group = Access.Group;
    rights.OwnerRights = (Access.Mode >> 6) & 07;
    rights.GroupRights = (Access.Mode >> 3) & 07;
    rights.OtherRights = Access.Mode & 07;
    const TAcl acl(Access.Acl.isEmpty() ? nullptr : ::acl_copy_int(Access.Acl.constData()));
    if (!acl)
        return rights;
    int mask = 07;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl.get(), which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permissions;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            continue;
        const int bits = RightsOfEntry(permissions);
        const void *id = ::acl_get_qualifier(entry);
        if (tag == ACL_USER && id)
            rights.Users[*static_cast<const uid_t *>(id)] = bits;
        else if (tag == ACL_GROUP && id)
            rights.Groups[*static_cast<const gid_t *>(id)] = bits;
        else if (tag == ACL_MASK)
            mask = bits;
        ::acl_free(const_cast<void *>(id));
    }
    // The owner's and others' rights, and the owning group's within the
    // mask, are Mode's already.
    for (auto &user : rights.Users)
        user.second &= mask;
    for (auto &group : rights.Groups)
        group.second &= mask;
    return rights;
}

// What this process's user had there: the owner's rights, a named user's,
// the union of the groups it is in, or else the others'.
int RightsOfThisUser(const TRights &Rights)
{
    const uid_t self = ::geteuid();
    if (self == Rights.Owner)
        return Rights.OwnerRights;
    if (const auto named = Rights.Users.find(self); named != Rights.Users.end())
        return named->second;
    std::vector<gid_t> groups(std::max(::getgroups(0, nullptr), 0) + 1);
    const int count = ::getgroups(int(groups.size()) - 1, groups.data() + 1);
    groups.resize(count < 0 ? 1 : std::size_t(count) + 1);
    groups[0] = ::getegid();
    bool inAGroup = false;
    int bits = 0;
    for (const gid_t group : groups) {
        if (group == Rights.Group) {
            inAGroup = true;
            bits |= Rights.GroupRights;
        }
        if (const auto named = Rights.Groups.find(group); named != Rights.Groups.end()) {
            inAGroup = true;
            bits |= named->second;
        }
    }
    return inAGroup ? bits : Rights.OtherRights;
}

QByteArray RightsText(int Bits)
{
    return QByteArray(Bits & 04 ? "r" : "-") + (Bits & 02 ? "w" : "-") + (Bits & 01 ? "x" : "-");
}

// The access list, in text, that gives a file of Owner in Group the rights
// Rights grants, and the bits for a file system without lists (Mode).
QByteArray ListForAnotherOwner(const TRights &Rights, uid_t Owner, gid_t Group, mode_t &Mode)
{
    const int ownerRights = RightsOfThisUser(Rights);
    std::map<uid_t, int> users = Rights.Users;
    users.erase(Owner);
    if (Rights.Owner != Owner)
        users[Rights.Owner] = Rights.OwnerRights;
    std::map<gid_t, int> groups = Rights.Groups;
    groups[Rights.Group] |= Rights.GroupRights;
    // The new owning group keeps what it had. A group that had no entry had
    // the others' rights, and those of its members who belong to a named
    // group had that group's: it gets only what all of them had.
    int groupRights = Rights.OtherRights;
    if (const auto own = groups.find(Group); own != groups.end()) {
        groupRights = own->second;
        groups.erase(own);
    } else {
        for (const auto &group : groups)
            groupRights &= group.second;
    }
    int mask = groupRights;
    QByteArray text = "u::" + RightsText(ownerRights);
    for (const auto &[user, bits] : users) {
        text += ",u:" + QByteArray::number(user) + ':' + RightsText(bits);
        mask |= bits;
    }
    text += ",g::" + RightsText(groupRights);
    for (const auto &[group, bits] : groups) {
        text += ",g:" + QByteArray::number(group) + ':' + RightsText(bits);
        mask |= bits;
    }
    text += ",m::" + RightsText(mask) + ",o::" + RightsText(Rights.OtherRights);
    Mode = mode_t(ownerRights << 6 | groupRights << 3 | Rights.OtherRights);
    return text;
}

bool SetList(int Fd, acl_t Acl)
{
    return g_aclFault != FileStreamTest::TAclFault::Give && Acl && ::acl_valid(Acl) == 0 &&
           ::acl_set_fd(Fd, Acl) == 0;
}

} // namespace

namespace FileStreamTest {

TAclFault SetAclFault(TAclFault Fault)
{
    return std::exchange(g_aclFault, Fault);
}

} // namespace FileStreamTest

// The list is read through the descriptor's /proc name, which names the open
// file itself, whatever now stands at its name, and serves an O_PATH
// descriptor, which acl_get_fd cannot read. Where the file system keeps no
// lists, the mode bits tell all.
TFileAccess AccessOfOpenFile(int Fd, const struct stat &Info)
{
    TFileAccess access{Info.st_mode & 07777, Info.st_uid, Info.st_gid, {}};
    TAcl acl;
    errno = EIO;
    if (g_aclFault != FileStreamTest::TAclFault::Read) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(Fd);
        acl.reset(::acl_get_file(self.constData(), ACL_TYPE_ACCESS));
    }
    if (!acl && (errno == ENOTSUP || errno == ENOSYS))
        return access;
    const int group = acl ? OwningGroupRights(acl.get()) : -1;
    const ssize_t size = acl ? ::acl_size(acl.get()) : -1;
    if (group >= 0 && size > 0) {
        access.Acl.resize(size);
        if (::acl_copy_ext(access.Acl.data(), acl.get(), size) == -1)
            access.Acl.clear();
    }
    access.Mode &= ~mode_t(S_IRWXG);
    if (!access.Acl.isEmpty())
        access.Mode |= mode_t(group << 3);
    return access;
}

// Only the permission bits are given: with a set-user-ID or set-group-ID
// bit, a copy made by the superuser of another user's program would run with
// the superuser's rights. The owner and the group come before the mode. The
// list, where there is one, is given in place of the bits; it also drops any
// entries the new file took from its folder's default list. A failure leaves
// the file at its creation mode 0600, private.
void GiveAccess(int Fd, const TFileAccess &Access)
{
    struct stat now {};
    if (::fstat(Fd, &now) != 0)
        return;
    if ((now.st_uid != Access.Owner && ::fchown(Fd, Access.Owner, Access.Group) == 0) ||
        (now.st_gid != Access.Group && ::fchown(Fd, static_cast<uid_t>(-1), Access.Group) == 0)) {
        if (::fstat(Fd, &now) != 0)
            return;
    }
    if (now.st_uid == Access.Owner && now.st_gid == Access.Group) {
        if (!Access.Acl.isEmpty() && SetList(Fd, TAcl(::acl_copy_int(Access.Acl.constData())).get()))
            return;
        ::fchmod(Fd, Access.Mode & 0777);
        return;
    }
    mode_t mode = 0600;
    const QByteArray list = ListForAnotherOwner(RightsIn(Access), now.st_uid, now.st_gid, mode);
    if (!SetList(Fd, TAcl(::acl_from_text(list.constData())).get()))
        ::fchmod(Fd, mode);
}
