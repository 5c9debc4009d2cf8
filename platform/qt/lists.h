// The browse dialog's three lists on Qt: the drives (the mounted volumes a
// person recognises), the folder list (the path's ancestors and its
// subfolders) and the file list (a folder's files matching a name pattern).
// Paths are UTF-8 texts; a folder is reported without a trailing '/', except
// the root "/".
#pragma once

#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ringvaka::qt {

struct Drive {
    std::string label;  // "/ (Rot)", "Hem (/root)", "usb"
    std::string path;   // the mount folder
    friend bool operator==(const Drive&, const Drive&) = default;
};

// The drives of a mount table (the text of /proc/self/mounts): the root first,
// the home folder second, then the other real file systems in table order.
// Pseudo file systems and system areas (/proc, /sys, /dev, /run except
// /run/media, /snap) are left out, and so is each mount point for which
// isFolder answers false (bind-mounted files, unreachable folders).
std::vector<Drive> drives_from_mounts(std::string_view mounts, const std::string& home,
                                      const std::function<bool(const std::string&)>& isFolder);

// Whether a file name matches a pattern of '*' (any run of characters) and
// '?' (one character), case-sensitively; "*.*" matches every name.
bool name_matches(std::string_view pattern, std::string_view name);

// '/' + the path made absolute against the current folder, "." and ".."
// resolved and trailing '/' removed (the root stays "/"). Empty for "".
std::string normal_folder(const std::string& path);

// The drive list: a combo box of drives. The path of a drive is its mount
// folder.
class DriveList : public QComboBox {
public:
    explicit DriveList(QWidget* parent);
    void setDrives(std::vector<Drive> drives);
    const std::vector<Drive>& drives() const { return drives_; }
    // The current drive's mount folder.
    std::string path() const;
    // Takes the drive holding the path (the longest mount folder that the
    // path lies in); throws Failure when the path is empty, is not absolute,
    // or the drive cannot be read. Returns whether the drive changed.
    bool setPath(const std::string& path);
    // The drive whose mount folder is exactly the path, or -1.
    int indexOfMount(const std::string& mount) const;
    std::function<void()> changed;  // raised for a drive chosen by the user

private:
    std::vector<Drive> drives_;
};

// The folder list.
class DirList : public QListWidget {
public:
    explicit DirList(QWidget* parent);
    const std::string& path() const { return path_; }
    // Shows the folder; throws Failure when it cannot be listed, and then
    // nothing changes. Returns whether the path changed.
    bool setPath(const std::string& path);
    std::function<void()> changed;  // raised when the user opens a folder

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(QListWidgetItem* item);
    std::string path_;
};

// The file list.
class FileList : public QListWidget {
public:
    explicit FileList(QWidget* parent);
    const std::string& path() const { return path_; }
    void setPath(const std::string& path);  // throws Failure like DirList
    const std::string& pattern() const { return pattern_; }
    void setPattern(const std::string& pattern);
    std::string selectedFile() const;
    std::function<void()> clicked;  // raised when a file is selected

private:
    void refill(const std::string& folder);
    std::string path_;
    std::string pattern_ = "*.*";
};

// The drives of this system, from /proc/self/mounts and $HOME.
std::vector<Drive> system_drives();

}  // namespace ringvaka::qt
