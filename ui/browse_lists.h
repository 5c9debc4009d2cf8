// The browse dialog's three lists as one model: the drive list (the drives,
// and the folder last shown on each), the folder list (a folder's ancestors
// and its subfolders) and the file list (a folder's files that match the
// pattern). Every rule of the lists lives here: which entries are listed and
// in what order, which text a list takes or refuses (and with which error
// number), and which change events follow. A platform gives the few answers
// of its file system through the hooks at the bottom; a backend shows the
// items, passes on what the user does, and forwards its FormView list calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/filesystem.h"
#include "ui/paths.h"
#include "ui/view.h"

namespace ringvaka::ui {

enum class BrowseList { Drives, Folders, Files };

class BrowseLists {
public:
    // The error numbers of a refused text: a folder that cannot be shown, and
    // a drive that does not exist or is not ready. A call to a control that is
    // not a list (or not the file list) is a ProgrammingError.
    static constexpr int kPathNotFound = errors::kPathNotFound;
    static constexpr int kDeviceUnavailable = errors::kDeviceUnavailable;

    struct Drive {
        std::string label;  // as the drive list shows and reports it: "c: [System]", "Hem (/root)"
        std::string root;   // the drive's top folder: "c:\", "/home/anna"
        friend bool operator==(const Drive&, const Drive&) = default;
    };
    // A folder's entry as the platform's file system gives it; a hidden one
    // is never listed.
    using Entry = fs::FolderEntry;
    struct FolderItem {
        std::string name;  // "c:\", "Ljud"; the view indents it by depth
        std::string path;
        int depth = 0;
        bool open = false;  // an ancestor (or the folder itself), not a subfolder
        friend bool operator==(const FolderItem&, const FolderItem&) = default;
    };

    explicit BrowseLists(PathStyle style);
    virtual ~BrowseLists() = default;
    BrowseLists(const BrowseLists&) = delete;
    BrowseLists& operator=(const BrowseLists&) = delete;

    // Ties the model to a form: the list controls of its table by kind, the
    // file list's design pattern; the change events go to the form's change()
    // (drive list, folder list) and click() (file list). Then fills the lists:
    // the drives, and the process's current folder in the folder list and
    // the file list, with its drive chosen. Raises nothing.
    void attach(Form& form);
    // Whether a form's table has any of the three lists.
    static bool listedIn(const FormSpec& spec);

    // The dialog's list calls (FormView). setListPath throws
    // Failure when the list cannot show the text, and the list stays as it
    // was; the change events it raises reach the form before it returns.
    void setListPath(ControlId control, const std::string& text);
    std::string listPath(ControlId control) const;
    void setPattern(ControlId control, const std::string& pattern);
    std::string pattern(ControlId control) const;
    std::string selectedFile(ControlId control) const;

    // What the user does. A drive chosen in the drive list stays chosen even
    // when it cannot be read; a folder that can no longer be opened leaves
    // the folder list as it was. Nothing unwinds from these (a backend calls
    // them from its event loop); a programming error is reported.
    void chooseDrive(std::size_t index) noexcept;
    void openFolder(std::size_t index) noexcept;
    void selectFile(std::size_t index) noexcept;

    // What a backend shows.
    const std::vector<Drive>& drives() const { return drives_; }
    int currentDrive() const { return drive_; }  // -1: none
    const std::vector<FolderItem>& folderItems() const { return folderItems_; }
    int currentFolderItem() const { return folderItem_; }
    const std::vector<std::string>& files() const { return files_; }
    int selectedFileIndex() const { return selected_; }
    std::optional<BrowseList> listOf(ControlId control) const;

    // Runs when a list's items or its chosen item changed: show it again.
    std::function<void(BrowseList)> shown;

protected:
    // The platform's answers. The drives of the system, in the order shown.
    virtual std::vector<Drive> listDrives() = 0;
    // Whether a drive can be read now (a medium in it, reachable).
    virtual bool driveReady(const Drive& drive) = 0;
    // The process's current folder.
    virtual std::string currentFolder() = 0;
    // A text made an absolute, plain folder path ("." and ".." resolved, no
    // trailing separator except a root's), whether or not it exists; nothing
    // when the text names no path at all.
    virtual std::optional<std::string> absolute(const std::string& text) = 0;
    // The entries of a folder, in any order; false when it cannot be listed.
    virtual bool listFolder(const std::string& folder, std::vector<Entry>& entries) = 0;

private:
    // The folder a text stands for in the folder and file lists: a drive as
    // the drive list reports it is that drive's folder; the folder's entries.
    std::string folderFor(const std::string& text, std::vector<Entry>& entries);
    std::optional<std::size_t> driveNamedBy(const std::string& text);
    std::optional<std::size_t> driveHolding(const std::string& folder) const;
    std::optional<std::size_t> driveByLabel(const std::string& text) const;
    void remember(const std::string& folder);
    void showFolder(const std::string& folder, const std::vector<Entry>& entries);
    void showFiles(const std::vector<Entry>& entries);
    void refillFiles();
    void raise(BrowseList list);
    void changed(BrowseList list);
    BrowseList list(ControlId control) const;

    PathStyle style_;
    Form* form_ = nullptr;
    std::optional<ControlId> ids_[3];  // the list controls by BrowseList

    std::vector<Drive> drives_;
    int drive_ = -1;
    std::vector<std::pair<std::string, std::string>> remembered_;  // drive root -> last folder shown there

    std::string folder_;
    std::vector<FolderItem> folderItems_;
    int folderItem_ = -1;

    std::string filesFolder_;
    std::string pattern_ = "*.*";
    std::vector<std::string> files_;
    int selected_ = -1;
};

}  // namespace ringvaka::ui
