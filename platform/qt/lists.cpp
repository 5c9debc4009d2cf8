/*
 * Turns the kernel's mount table into a short list of drives, answers the list model's questions
 * about folders, and shows the model's items in three Qt lists. Control runs in a circle: a widget
 * hands the row the user picked to the model, and its refresh() later rebuilds the rows from the
 * model. Rows are added in the model's order, so a row number is also the index the model expects.
 * The model is held by reference and must outlive the widgets' use of it.
 */
#include "platform/qt/lists.h"

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/qt/text.h"
#include "storage/filesystem.h"

namespace ringvaka::qt {
namespace {

// A mount table field: spaces, tabs, newlines and backslashes come as \ooo.
std::string unescape_mount_field(std::string_view f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // Three octal digits must follow the backslash; otherwise it is kept as an ordinary
        // character. For \040 the sum is 0 * 64 + 4 * 8 + 0 = 32, a space.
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

// Compares whole path parts: /run/media/x is under /run/media, but /run/mediax is not. The root
// needs its own test because its name already ends in the '/' looked for after the folder.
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
    // Must come before the loop, where /run would otherwise take removable media along.
    if (under(mount, "/run/media")) return false;
    for (const char* area : {"/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker", "/boot/efi"})
        if (under(mount, area)) return true;
    return false;
}

std::string last_part(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Indents an item by its depth: the whole item, icon and name, moves in,
// while its text stays the plain name. The item holds its indent in pixels.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the copy's left edge moves; the right edge stays, so a deeper item has less room
        // for its name.
        indented.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Widened by the same indent that paint() uses, so the list reckons with the full width of
        // a deep item.
        size.rwidth() += indent(index);
        return size;
    }

private:
    static int indent(const QModelIndex& index) { return index.data(DirList::kIndentRole).toInt(); }
};

}  // namespace

std::vector<Drive> drives_from_mounts(std::string_view mounts, const std::string& home,
                                      const std::function<bool(const std::string&)>& isFolder) {
    // The root is listed without asking isFolder, so the result is never empty.
    std::vector<Drive> drives{{"/ (Rot)", "/"}};
    const std::string homeFolder = normal_folder(home);
    if (!homeFolder.empty() && homeFolder != "/" && isFolder(homeFolder))
        drives.push_back({"Hem (" + homeFolder + ")", homeFolder});

    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mount, type;
        // Splitting at white space is right only while the fields are still escaped, so unescaping
        // comes after. A line with fewer than three fields is skipped.
        if (!(fields >> device >> mount >> type)) continue;
        mount = unescape_mount_field(mount);
        type = unescape_mount_field(type);
        if (mount.empty() || mount[0] != '/') continue;
        mount = normal_folder(mount);
        if (pseudo_filesystem(type) || system_area(mount)) continue;
        // Compares against root and home too, so a home folder on a file system of its own appears
        // once, as "Hem", and a folder mounted over twice gets one entry.
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.root == mount; });
        // isFolder comes last, so it is not called for mounts already ruled out.
        if (known || !isFolder(mount)) continue;
        // A mount at /run/media/me/USB\040DISK gets the label "USB DISK", while its root keeps the
        // whole unescaped path.
        std::string label = last_part(mount);
        drives.push_back({label.empty() ? mount : label, mount});
    }
    return drives;
}

std::string normal_folder(const std::string& path) {
    if (path.empty()) return {};
    if (path[0] == '/') return plain_folder(ui::PathStyle::Posix, path);
    char cwd[PATH_MAX];
    // Without a current folder a relative path has no meaning; the empty result is what absolute()
    // turns into nullopt.
    if (!::getcwd(cwd, sizeof cwd)) return {};
    return plain_folder(ui::PathStyle::Posix, std::string(cwd) + "/" + path);
}

// An unset or empty HOME falls back to the user's password entry. If that gives nothing either,
// home stays empty and the "Hem" drive is left out.
std::vector<Drive> system_drives() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    // If the table cannot be read the text is empty, which leaves just the root and the home
    // folder.
    text << in.rdbuf();
    return drives_from_mounts(text.str(), home, fs::is_folder);
}

// ---- The file system's answers ----

bool PosixBrowseLists::driveReady(const Drive& drive) {
    // Opening the folder also needs permission to read it, so one that exists but is closed to the
    // user counts as not ready.
    DIR* d = ::opendir(drive.root.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

// Falls back to the root when the current folder cannot be told, for instance because it has been
// removed.
std::string PosixBrowseLists::currentFolder() {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

std::optional<std::string> PosixBrowseLists::absolute(const std::string& text) {
    std::string folder = normal_folder(text);
    if (folder.empty()) return std::nullopt;
    return folder;
}

bool PosixBrowseLists::listFolder(const std::string& folder, std::vector<Entry>& entries) {
    // The call requires somewhere to put an error number; the model learns only whether the
    // listing succeeded.
    int error = 0;
    return fs::list_folder(folder, entries, error);
}

// ---- The widgets ----

DriveList::DriveList(QWidget* parent, ui::BrowseLists& model) : QComboBox(parent), model_(model) {
    // activated comes from the user's choice, not from setCurrentIndex(), so refresh() does not
    // choose a drive again.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) model_.chooseDrive(static_cast<std::size_t>(i));
    });
}

void DriveList::refresh() {
    const QSignalBlocker block(this);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    clear();
    for (const auto& d : model_.drives()) addItem(icon, q(d.label));
    setCurrentIndex(model_.currentDrive());
}

DirList::DirList(QWidget* parent, ui::BrowseLists& model, int indent)
    : QListWidget(parent), model_(model), indent_(indent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { model_.openFolder(static_cast<std::size_t>(row(item))); });
}

void DirList::refresh() {
    const QSignalBlocker block(this);
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const auto& f : model_.folderItems()) {
        // Passing the list as parent appends the item and gives the list ownership; the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(f.open ? openIcon : closedIcon, q(f.name), this);
        // With a step of 16 pixels, a folder at depth 2 is drawn 32 pixels in.
        item->setData(kIndentRole, f.depth * indent_);
    }
    setCurrentRow(model_.currentFolderItem());
}

// Return and the keypad's Enter do what a double click does, and are consumed even when no row is
// current. Other keys go to the base class, which handles movement and search by first letters.
void DirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentRow() >= 0) model_.openFolder(static_cast<std::size_t>(currentRow()));
        return;
    }
    QListWidget::keyPressEvent(event);
}

FileList::FileList(QWidget* parent, ui::BrowseLists& model) : QListWidget(parent), model_(model) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const auto items = selectedItems();
        // An emptied selection is not reported, so the model keeps the file it had.
        if (!items.isEmpty()) model_.selectFile(static_cast<std::size_t>(row(items.front())));
    });
}

void FileList::refresh() {
    // Clearing the list and setting the row both change the selection; unblocked, that would call
    // selectFile() as if the user had picked a file.
    const QSignalBlocker block(this);
    clear();
    for (const auto& name : model_.files()) addItem(q(name));
    if (model_.selectedFileIndex() >= 0) setCurrentRow(model_.selectedFileIndex());
}


}  // namespace ringvaka::qt
