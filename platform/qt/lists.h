// The browse dialog's three lists on Linux: the file-system answers that the
// shared list model asks for (the mounted volumes a person recognises as
// drives, a folder's entries), and the widgets that show the model's items
// and pass on what the user does. Paths are UTF-8 texts; a folder is written
// without a trailing '/', except the root "/".
#pragma once

#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/browse_lists.h"

namespace ringvaka::qt {

using Drive = ui::BrowseLists::Drive;

// The drives of a mount table (the text of /proc/self/mounts): the root first,
// the home folder second, then the other real file systems in table order.
// Pseudo file systems and system areas (/proc, /sys, /dev, /run except
// /run/media, /snap) are left out, and so is each mount point for which
// isFolder answers false (bind-mounted files, unreachable folders).
std::vector<Drive> drives_from_mounts(std::string_view mounts, const std::string& home,
                                      const std::function<bool(const std::string&)>& isFolder);

// '/' + the path made absolute against the current folder, "." and ".."
// resolved and trailing '/' removed (the root stays "/"). Empty for "".
std::string normal_folder(const std::string& path);

// The drives of this system, from /proc/self/mounts and $HOME.
std::vector<Drive> system_drives();

// The list model over this system's file system (a folder's entries from
// storage's fs::list_folder); a drive is ready when its mount folder can be
// opened.
class PosixBrowseLists : public ui::BrowseLists {
public:
    PosixBrowseLists() : BrowseLists(ui::PathStyle::Posix) {}

protected:
    std::vector<Drive> listDrives() override { return system_drives(); }
    bool driveReady(const Drive& drive) override;
    std::string currentFolder() override;
    std::optional<std::string> absolute(const std::string& text) override;
    bool listFolder(const std::string& folder, std::vector<Entry>& entries) override;
};

// The drive list: a combo box of the model's drives.
class DriveList : public QComboBox {
public:
    DriveList(QWidget* parent, ui::BrowseLists& model);
    void refresh();

private:
    ui::BrowseLists& model_;
};

// The folder list: each folder indented by its depth in the view, so that
// the names themselves stay plain and typing a name's first letters finds it.
class DirList : public QListWidget {
public:
    // indent: pixels each level of depth is drawn further in.
    DirList(QWidget* parent, ui::BrowseLists& model, int indent);
    void refresh();
    static constexpr int kIndentRole = Qt::UserRole + 1;  // an item's indent in pixels: its depth times the step

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::BrowseLists& model_;
    int indent_;
};

// The file list.
class FileList : public QListWidget {
public:
    FileList(QWidget* parent, ui::BrowseLists& model);
    void refresh();

private:
    ui::BrowseLists& model_;
};

}  // namespace ringvaka::qt
