// The file-system seam on POSIX systems: folder listing with opendir/readdir,
// whole-file reads, and the calls of a save (a flushed temporary file and
// rename, or a rewrite in place).
#include "storage/filesystem.h"
#include "storage/saving.h"

#include "core/tecken.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace ringvaka::fs {
namespace {

// ---------------------------------------------------------------- files

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {
bool hidden_name(std::string_view name) { return !name.empty() && name[0] == '.'; }
}  // namespace

bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries, int& error) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        error = errno;
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry e{std::string(name), FolderEntry::Other, hidden_name(name)};
        if (entry->d_type == DT_DIR) {
            e.kind = FolderEntry::Folder;
        } else if (entry->d_type == DT_REG) {
            e.kind = FolderEntry::File;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;  // a link that leads nowhere stays Other
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0)
                e.kind = S_ISDIR(st.st_mode) ? FolderEntry::Folder : S_ISREG(st.st_mode) ? FolderEntry::File
                                                                                          : FolderEntry::Other;
        }
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    return error == 0;
}

FileAnswer list_pattern(const std::string& pattern) {
    const auto slash = pattern.rfind('/');
    std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (last.empty()) last = "*";  // "folder/" lists the folder's files

    std::vector<FolderEntry> entries;
    int error = 0;
    if (!list_folder(folder_of(pattern), entries, error)) {
        // A missing folder (or a file named as a folder) means the file is not
        // there, which is what a user who mistyped a folder expects to hear.
        // Anything else that keeps the folder from being listed (no access, a
        // symbolic-link loop, a name too long, an I/O error) is a failure with
        // its error number.
        if (error == ENOENT || error == ENOTDIR) return {FileAnswer::NotFound, 0};
        return {FileAnswer::Failed, error};
    }
    for (const FolderEntry& e : entries)
        // Names on this system differ by letter case.
        if (e.kind == FolderEntry::File && !e.hidden && matchar_mönster(last, e.name, Skiftläge::Skiljer))
            return {FileAnswer::Found, 0};
    return {FileAnswer::NotFound, 0};
}

std::optional<std::string> read_bytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read straight into a buffer of the file's size, growing it only when
    // the file grows while we read.
    std::string bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

// ---------------------------------------------------------------- saving

const char temporary_mark = '.';  // a dot-file: hidden, and never listed as a settings file

SaveTarget save_target(const std::string& path) {
    SaveTarget t;
    // A symbolic link is written through: the file it points at is saved,
    // and the link stays. One that leads nowhere (or round in a loop) is not
    // saved: a new file in its place would cut the link.
    t.path = path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            t.folder = folder_of(t.path);
            t.name = name_of(t.path);
            t.kind = SaveTarget::Other;
            return t;
        }
        t.path = real;
        std::free(real);
    }
    t.folder = folder_of(t.path);
    t.name = name_of(t.path);
    struct stat st;
    if (::stat(t.path.c_str(), &st) != 0) {
        t.kind = errno == ENOENT ? SaveTarget::Missing : SaveTarget::Other;
        return t;
    }
    if (!S_ISREG(st.st_mode)) {
        t.kind = SaveTarget::Other;
        return t;
    }
    t.kind = SaveTarget::File;
    t.linked = st.st_nlink > 1;
    // Writable as the system answers an open for writing (which changes
    // nothing without O_TRUNC), for this user's effective ids. A file whose
    // mode has no write bit at all counts as read-only also for root, who
    // may open anything: what the user marked read-only stays so.
    if ((st.st_mode & 0222) == 0) return t;
    const int fd = ::open(t.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        t.writable = true;
        ::close(fd);
    }
    return t;
}

Replaced replace_through_temporary(const SaveTarget& target, const std::string& bytes) {
    struct stat old;
    const bool exists = target.kind == SaveTarget::File && ::stat(target.path.c_str(), &old) == 0;
    // A folder whose mode has no write bit takes no new file, also from root.
    struct stat fst;
    if (::stat(target.folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode)) return Replaced::Failed;
    if ((fst.st_mode & 0222) == 0) return Replaced::NotHere;

    // The new text goes into a hidden file beside the old one, so a rename
    // within one file system swaps them in one step.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.folder + "/" + temporary_name(target.name, current_process_id(), counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int err = errno;
            return err == EACCES || err == EPERM || err == EROFS ? Replaced::NotHere : Replaced::Failed;
        }
    }
    if (fd < 0) return Replaced::Failed;
    const auto give_up = [&](Replaced why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };

    if (exists) {
        // The new file keeps the old one's owner, group and permissions. One
        // that cannot be given them (the old file is another user's) would
        // take the file away from its owner: that file is rewritten instead.
        struct stat now;
        if (::fstat(fd, &now) != 0) return give_up(Replaced::Failed);
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return give_up(Replaced::NotHere);
        if (::fchmod(fd, old.st_mode & 07777) != 0) return give_up(Replaced::Failed);
    }
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Replaced::Failed;
    }
    // Make the rename itself durable.
    const int dfd = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return Replaced::Yes;
}

bool rewrite_in_place(const SaveTarget& target, const std::string& bytes) {
    // No O_TRUNC: the new text is written over the old and the rest cut off
    // afterwards, so a disk too full for new blocks still takes a text no
    // longer than the old one.
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::vector<std::string> names_starting_with(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view n = entry->d_name;
        if (n.substr(0, prefix.size()) == prefix) names.emplace_back(n);
    }
    ::closedir(dir);
    return names;
}

unsigned long current_process_id() { return static_cast<unsigned long>(::getpid()); }

bool process_has_ended(unsigned long pid) {
    if (pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return true;
    // EPERM: it runs, as another user's process.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void remove_file(const std::string& folder, const std::string& name) {
    ::unlink((folder + "/" + name).c_str());
}

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_private_folders(const std::string& path) {
    if (path.empty() || is_folder(path)) return !path.empty();
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_private_folders(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && is_folder(path));
}

}  // namespace ringvaka::fs
