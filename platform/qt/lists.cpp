#include "platform/qt/lists.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "ui/view.h"

namespace ringvaka::qt {
namespace {

// Error numbers of the failures the lists raise, as the classic controls gave
// them: "Path not found" and "Device unavailable".
constexpr int kPathNotFound = 76;
constexpr int kDeviceUnavailable = 68;

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A mount table field: spaces, tabs, newlines and backslashes come as \ooo.
std::string unescape_mount_field(std::string_view f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '\\' && i + 3 < f.size() && f[i + 1] >= '0' && f[i + 1] <= '7' && f[i + 2] >= '0' && f[i + 2] <= '7' &&
            f[i + 3] >= '0' && f[i + 3] <= '7') {
            out += static_cast<char>((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
            i += 3;
        } else {
            out += f[i];
        }
    }
    return out;
}

bool under(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

bool pseudo_filesystem(const std::string& type) {
    static const std::set<std::string> kPseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "debugfs", "tracefs", "mqueue", "hugetlbfs", "fusectl", "configfs", "bpf",
        "binfmt_misc", "autofs", "efivarfs", "nsfs", "rpc_pipefs", "overlay", "squashfs", "selinuxfs",
        "fuse.gvfsd-fuse", "fuse.portal", "nfsd", "devfs", "none"};
    return kPseudo.count(type) != 0;
}

bool system_area(const std::string& mount) {
    if (under(mount, "/run/media")) return false;
    for (const char* area : {"/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker", "/boot/efi"})
        if (under(mount, area)) return true;
    return false;
}

std::string last_part(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a folder can be listed at all.
int folder_error(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return errno == 0 ? ENOENT : errno;
    ::closedir(d);
    return 0;
}

struct Entry {
    std::string name;
    bool folder;
};

// The visible (not dot-named) entries of a folder, sorted like the classic
// lists: case-insensitively, ties by byte order. Nothing when it cannot be read.
bool read_folder(const std::string& path, std::vector<Entry>& entries) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        const std::string full = (path == "/" ? "" : path) + "/" + name;
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) continue;  // a dangling link is nothing to offer
        if (S_ISDIR(st.st_mode))
            entries.push_back({name, true});
        else if (S_ISREG(st.st_mode))
            entries.push_back({name, false});
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = QString::compare(q(a.name), q(b.name), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

}  // namespace

std::vector<Drive> drives_from_mounts(std::string_view mounts, const std::string& home,
                                      const std::function<bool(const std::string&)>& isFolder) {
    std::vector<Drive> drives{{"/ (Rot)", "/"}};
    const std::string homeFolder = normal_folder(home);
    if (!homeFolder.empty() && homeFolder != "/" && isFolder(homeFolder))
        drives.push_back({"Hem (" + homeFolder + ")", homeFolder});

    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mount, type;
        if (!(fields >> device >> mount >> type)) continue;
        mount = unescape_mount_field(mount);
        type = unescape_mount_field(type);
        if (mount.empty() || mount[0] != '/') continue;
        mount = normal_folder(mount);
        if (pseudo_filesystem(type) || system_area(mount)) continue;
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.path == mount; });
        if (known || !isFolder(mount)) continue;
        std::string label = last_part(mount);
        drives.push_back({label.empty() ? mount : label, mount});
    }
    return drives;
}

bool name_matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    // Iterative wildcard match with one backtracking point for the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    // Treat the name as code points for '?': step over UTF-8 continuation bytes.
    auto next = [&](std::size_t i) {
        ++i;
        while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
        return i;
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = next(n);
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            mark = next(mark);
            n = mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string normal_folder(const std::string& path) {
    if (path.empty()) return {};
    std::string full = path;
    if (full[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) return {};
        full = std::string(cwd) + "/" + full;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= full.size()) {
        std::size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        const std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::vector<Drive> system_drives() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    text << in.rdbuf();
    return drives_from_mounts(text.str(), home, [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

// ---- DriveList ----

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int) {
        if (changed) changed();
    });
}

void DriveList::setDrives(std::vector<Drive> drives) {
    drives_ = std::move(drives);
    const QSignalBlocker block(this);
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const auto& d : drives_) addItem(icon, q(d.label));
}

std::string DriveList::path() const {
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(drives_.size()) ? drives_[static_cast<std::size_t>(i)].path : "";
}

int DriveList::indexOfMount(const std::string& mount) const {
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].path == mount) return static_cast<int>(i);
    return -1;
}

bool DriveList::setPath(const std::string& text) {
    if (text.empty() || text[0] != '/') throw ui::Failure(kDeviceUnavailable, "no such drive");
    const std::string path = normal_folder(text);
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (under(path, drives_[i].path) && (best < 0 || drives_[i].path.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = drives_[i].path.size();
        }
    }
    if (best < 0 || folder_error(drives_[static_cast<std::size_t>(best)].path) != 0)
        throw ui::Failure(kDeviceUnavailable, "drive not ready");
    if (best == currentIndex()) return false;
    const QSignalBlocker block(this);
    setCurrentIndex(best);
    return true;
}

// ---- DirList ----

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { open(item); });
}

bool DirList::setPath(const std::string& text) {
    const std::string path = normal_folder(text);
    if (path.empty()) throw ui::Failure(kPathNotFound, "empty path");
    std::vector<Entry> entries;
    if (!read_folder(path, entries)) throw ui::Failure(kPathNotFound, "folder cannot be shown");

    const QSignalBlocker block(this);
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The ancestors, each indented one step more, the folder itself last.
    std::vector<std::string> chain{"/"};
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            if (i > 1) chain.push_back(path.substr(0, i));
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const auto& folder : chain) {
        const std::string name = folder == "/" ? "/" : last_part(folder);
        auto* item = new QListWidgetItem(openIcon, QString(depth * 2, ' ') + q(name), this);
        item->setData(Qt::UserRole, q(folder));
        current = item;
        ++depth;
    }
    for (const auto& e : entries) {
        if (!e.folder) continue;
        auto* item = new QListWidgetItem(closedIcon, QString(depth * 2, ' ') + q(e.name), this);
        item->setData(Qt::UserRole, q((path == "/" ? "" : path) + "/" + e.name));
    }
    setCurrentItem(current);
    const bool differs = path != path_;
    path_ = path;
    return differs;
}

void DirList::open(QListWidgetItem* item) {
    if (!item) return;
    const std::string folder = item->data(Qt::UserRole).toString().toStdString();
    try {
        if (setPath(folder) && changed) changed();
    } catch (const ui::Failure&) {
        // a folder that went away or cannot be read: the list stays
    }
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- FileList ----

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty() && clicked) clicked();
    });
}

void FileList::refill(const std::string& folder) {
    std::vector<Entry> entries;
    if (!read_folder(folder, entries)) throw ui::Failure(kPathNotFound, "folder cannot be shown");
    const QSignalBlocker block(this);
    clear();
    for (const auto& e : entries)
        if (!e.folder && name_matches(pattern_, e.name)) addItem(q(e.name));
}

void FileList::setPath(const std::string& text) {
    const std::string path = normal_folder(text);
    if (path.empty()) throw ui::Failure(kPathNotFound, "empty path");
    refill(path);
    path_ = path;
}

void FileList::setPattern(const std::string& pattern) {
    pattern_ = pattern;
    if (path_.empty()) return;
    try {
        refill(path_);
    } catch (const ui::Failure&) {
        const QSignalBlocker block(this);
        clear();  // the folder went away: nothing to list
    }
}

std::string FileList::selectedFile() const {
    const auto items = selectedItems();
    return items.isEmpty() ? std::string() : items.front()->text().toStdString();
}

}  // namespace ringvaka::qt
