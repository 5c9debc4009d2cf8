// The browse dialog's list model over a small in-memory folder tree, in the
// path style of each platform: what each list shows, which texts it refuses,
// which events follow, and the folder each drive returns to.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "support/programming_errors.h"
#include "ui/browse_lists.h"
#include "ui/forms.h"
#include "ui/frmbladdra.h"
#include "ui/frmom.h"

namespace ringvaka::ui {
namespace {

using Entry = BrowseLists::Entry;
using Drive = BrowseLists::Drive;
using Names = std::vector<std::string>;

// A folder tree in memory. Folders are added with their ancestors; a folder
// in `unreadable` exists but cannot be listed; a drive in `notReady` cannot
// be read at all.
class TreeLists : public BrowseLists {
public:
    explicit TreeLists(PathStyle style)
        : BrowseLists(style), style_(style), sep_(style == PathStyle::Windows ? '\\' : '/') {}

    std::vector<Drive> systemDrives;
    std::set<std::string> notReady, unreadable;
    std::string cwd;

    void folder(const std::string& path) { add(path, Entry::Folder, false); }
    void file(const std::string& path, Entry::Kind kind = Entry::File, bool hidden = false) {
        add(path, kind, hidden);
    }
    void hiddenFolder(const std::string& path) { add(path, Entry::Folder, true); }
    void remove(const std::string& path) {
        for (auto it = nodes_.begin(); it != nodes_.end();)
            it = it->first == path || it->first.rfind(path + sep_, 0) == 0 ? nodes_.erase(it) : std::next(it);
    }

protected:
    std::vector<Drive> listDrives() override { return systemDrives; }
    bool driveReady(const Drive& d) override { return !notReady.count(d.root); }
    std::string currentFolder() override { return cwd; }
    std::optional<std::string> absolute(const std::string& text) override {
        if (!rootOf(text).empty()) return plain_folder(style_, text);
        return plain_folder(style_, cwd + sep_ + text);
    }
    bool listFolder(const std::string& f, std::vector<Entry>& entries) override {
        const auto it = nodes_.find(f);
        bool ready = true;
        for (const auto& d : systemDrives)
            if (notReady.count(d.root) && f.rfind(d.root, 0) == 0) ready = false;
        if (!ready || unreadable.count(f)) return false;
        if (it == nodes_.end() ? !isRoot(f) : it->second.kind != Entry::Folder) return false;
        for (const auto& [path, e] : nodes_)
            if (parentOf(path) == f) entries.push_back(e);
        return true;
    }

private:
    std::string rootOf(const std::string& p) const { return p.substr(0, root_length(style_, p)); }
    bool isRoot(const std::string& p) const { return !p.empty() && rootOf(p) == p; }
    std::string parentOf(const std::string& p) const {
        const auto s = p.find_last_of(sep_);
        if (s == std::string::npos) return "";
        const std::string parent = p.substr(0, s);
        return rootOf(p).size() > s ? rootOf(p) : parent;
    }
    void add(const std::string& path, Entry::Kind kind, bool hidden) {
        const std::string parent = parentOf(path);
        if (!parent.empty() && !isRoot(parent) && !nodes_.count(parent)) add(parent, Entry::Folder, false);
        nodes_[path] = Entry{path.substr(path.find_last_of(sep_) + 1), kind, hidden};
    }
    PathStyle style_;
    char sep_;
    std::map<std::string, Entry> nodes_;
};

// The dialog's table with the events recorded; like the dialog it moves the
// folder list with the drive list and the file list with the folder list.
class Recorder : public Form {
public:
    const FormSpec& spec() const override { return frmbläddra_spec(); }
    std::span<const EventHandler> handlers() const override;
    void changed(ControlId c) {
        events.push_back("change " + std::string(c.name()));
        if (!lists) return;
        try {
            if (c == frmbläddra::Drive1) lists->setListPath(frmbläddra::Dir1, lists->listPath(frmbläddra::Drive1));
            if (c == frmbläddra::Dir1) lists->setListPath(frmbläddra::File1, lists->listPath(frmbläddra::Dir1));
        } catch (const Failure&) {
            // refused: the list stays, as in the dialog
        }
    }
    void Drive1_Change() { changed(frmbläddra::Drive1); }
    void Dir1_Change() { changed(frmbläddra::Dir1); }
    void File1_Click() { events.push_back("click File1"); }
    BrowseLists* lists = nullptr;
    Names events;
};

constexpr EventHandler kRecorderHandlers[] = {
    {frmbläddra::Drive1, Event::Change, handler<&Recorder::Drive1_Change>},
    {frmbläddra::Dir1, Event::Change, handler<&Recorder::Dir1_Change>},
    {frmbläddra::File1, Event::Click, handler<&Recorder::File1_Click>},
};
std::span<const EventHandler> Recorder::handlers() const { return kRecorderHandlers; }

// A POSIX machine: the root, the home folder, a USB stick.
struct Posix {
    TreeLists lists{PathStyle::Posix};
    Recorder form;
    Posix() {
        lists.systemDrives = {{"/ (Rot)", "/"}, {"Hem (/home/anna)", "/home/anna"}, {"USB", "/media/usb"}};
        lists.folder("/home/anna/audit");
        lists.folder("/home/anna/Bilder");
        lists.folder("/home/anna/bin");
        lists.hiddenFolder("/home/anna/.cache");
        lists.file("/home/anna/ljud/RING.WAV");
        lists.file("/home/anna/ljud/low.wav");
        lists.file("/home/anna/ljud/long.wavx");
        lists.file("/home/anna/ljud/README");
        lists.file("/home/anna/ljud/notes.txt");
        lists.file("/home/anna/ljud/.dold.wav", Entry::File, true);
        lists.file("/home/anna/ljud/fifo.wav", Entry::Other);
        lists.folder("/home/anna/ljud/mapp.wav");
        lists.folder("/media/usb/musik");
        lists.folder("/srv");
        lists.cwd = "/home/anna/ljud";
    }
    void start(const char* pattern = nullptr) {
        lists.attach(form);
        form.lists = &lists;
        if (pattern) lists.setPattern(frmbläddra::File1, pattern);
    }
    Names folderNames() const {
        Names out;
        for (const auto& f : lists.folderItems()) out.push_back(f.name);
        return out;
    }
};

// A Windows machine: C: with a label, D: a data disk, E: a drive without a medium.
struct Windows {
    TreeLists lists{PathStyle::Windows};
    Recorder form;
    Windows() {
        lists.systemDrives = {{"c: [System]", "c:\\"}, {"d: [Data]", "d:\\"}, {"e:", "e:\\"}};
        lists.notReady = {"e:\\"};
        lists.file("c:\\Ljud\\ring.wav");
        lists.folder("c:\\Ljud\\Inner");
        lists.folder("c:\\Start");
        lists.file("d:\\Musik\\song.wav");
        lists.cwd = "c:\\Start";
    }
    void start() {
        lists.attach(form);
        form.lists = &lists;
    }
};

TEST(BrowseLists, FoldersAreWrittenPlainlyInEachStyle) {
    struct Case {
        PathStyle style;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {PathStyle::Posix, "/", "/"},
        {PathStyle::Posix, "//a//b/", "/a/b"},
        {PathStyle::Posix, "/a/./b/../../..", "/"},
        {PathStyle::Windows, "c:\\", "c:\\"},
        {PathStyle::Windows, "C:\\Ljud\\.\\x\\..\\", "C:\\Ljud"},
        {PathStyle::Windows, "c:\\..\\..", "c:\\"},
        {PathStyle::Windows, "\\\\srv\\share\\x\\..", "\\\\srv\\share"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain_folder(c.style, c.in), c.out) << c.in;
}

TEST(BrowseLists, StartOnTheCurrentFolderWithItsDriveAndRaiseNothing) {
    Posix p;
    p.start();
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/home/anna/ljud");
    EXPECT_EQ(p.lists.listPath(frmbläddra::File1), "/home/anna/ljud");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Drive1), "Hem (/home/anna)");  // the drive that holds it most closely
    EXPECT_EQ(p.lists.pattern(frmbläddra::File1), "*.wav");                // the table's design pattern
    EXPECT_EQ(p.lists.selectedFile(frmbläddra::File1), "");
    EXPECT_TRUE(p.form.events.empty());

    Windows w;
    w.start();
    EXPECT_EQ(w.lists.listPath(frmbläddra::Dir1), "c:\\Start");
    EXPECT_EQ(w.lists.listPath(frmbläddra::Drive1), "c: [System]");
    EXPECT_TRUE(w.form.events.empty());
}

TEST(BrowseLists, FolderListShowsTheAncestorsThenTheVisibleSubfoldersSorted) {
    using Item = BrowseLists::FolderItem;
    Posix p;
    p.start();
    p.lists.setListPath(frmbläddra::Dir1, "/home/anna/");
    EXPECT_EQ(p.lists.folderItems(), (std::vector<Item>{
                                          {"/", "/", 0, true},
                                          {"home", "/home", 1, true},
                                          {"anna", "/home/anna", 2, true},
                                          {"audit", "/home/anna/audit", 3, false},
                                          {"Bilder", "/home/anna/Bilder", 3, false},
                                          {"bin", "/home/anna/bin", 3, false},
                                          {"ljud", "/home/anna/ljud", 3, false},
                                      }));
    EXPECT_EQ(p.lists.currentFolderItem(), 2);
    p.lists.setListPath(frmbläddra::Dir1, "/");
    EXPECT_EQ(p.folderNames(), (Names{"/", "home", "media", "srv"}));
    EXPECT_EQ(p.lists.currentFolderItem(), 0);

    Windows w;
    w.start();
    w.lists.setListPath(frmbläddra::Dir1, "c:\\Ljud");
    EXPECT_EQ(w.lists.folderItems(), (std::vector<Item>{{"c:\\", "c:\\", 0, true},
                                                        {"Ljud", "c:\\Ljud", 1, true},
                                                        {"Inner", "c:\\Ljud\\Inner", 2, false}}));
}

// Letter case never decides what a list shows: "*.wav" shows RING.WAV too,
// and "*.*" every file, a name without a dot included. Folders, hidden files
// and anything that is not a file never show.
TEST(BrowseLists, FileListShowsTheVisibleFilesThatMatchThePatternInAnyCase) {
    struct Case {
        const char* pattern;
        Names files;
    };
    const Case cases[] = {
        {"*.wav", {"low.wav", "RING.WAV"}},
        {"*.WAV", {"low.wav", "RING.WAV"}},
        {"*.*", {"long.wavx", "low.wav", "notes.txt", "README", "RING.WAV"}},
        {"*.txt; readme", {"notes.txt", "README"}},
        {"?ing.wav", {"RING.WAV"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        Posix p;
        p.start(c.pattern);
        EXPECT_EQ(p.lists.files(), c.files);
    }
}

TEST(BrowseLists, ANewPatternListsAgainAndForgetsTheChoice) {
    Posix p;
    p.start();
    p.lists.selectFile(1);
    EXPECT_EQ(p.lists.selectedFile(frmbläddra::File1), "RING.WAV");
    EXPECT_EQ(p.form.events, (Names{"click File1"}));
    p.lists.setPattern(frmbläddra::File1, "*.txt");
    EXPECT_EQ(p.lists.files(), (Names{"notes.txt"}));
    EXPECT_EQ(p.lists.selectedFile(frmbläddra::File1), "");
    // The folder went away: nothing to list under any pattern.
    p.lists.remove("/home/anna/ljud");
    p.lists.setPattern(frmbläddra::File1, "*.*");
    EXPECT_EQ(p.lists.files(), Names{});
}

TEST(BrowseLists, ATextThatAListCannotShowIsRefusedAndNothingChanges) {
    struct Case {
        ControlId list;
        std::string text;
        int number;
    };
    const Case cases[] = {
        {frmbläddra::Dir1, "/home/anna/gone", BrowseLists::kPathNotFound},
        {frmbläddra::Dir1, "/home/anna/ljud/README", BrowseLists::kPathNotFound},  // a file
        {frmbläddra::Dir1, "", BrowseLists::kPathNotFound},
        {frmbläddra::Dir1, "/home/anna/locked", BrowseLists::kPathNotFound},
        {frmbläddra::File1, "/home/anna/gone", BrowseLists::kPathNotFound},
        {frmbläddra::File1, "", BrowseLists::kPathNotFound},
        {frmbläddra::Drive1, "", BrowseLists::kDeviceUnavailable},
        {frmbläddra::Drive1, "relative/folder", BrowseLists::kDeviceUnavailable},
        {frmbläddra::Drive1, "/media/usb", BrowseLists::kDeviceUnavailable},  // not ready
        {frmbläddra::Dir1, "USB", BrowseLists::kDeviceUnavailable},           // the drive, as the drive list names it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list.name()) + " " + c.text);
        Posix p;
        p.lists.folder("/home/anna/locked");
        p.lists.unreadable = {"/home/anna/locked"};
        p.lists.notReady = {"/media/usb"};
        p.start();
        const auto items = p.lists.folderItems();
        const auto files = p.lists.files();
        try {
            p.lists.setListPath(c.list, c.text);
            ADD_FAILURE() << "taken";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number, c.number);
        }
        EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/home/anna/ljud");
        EXPECT_EQ(p.lists.listPath(frmbläddra::File1), "/home/anna/ljud");
        EXPECT_EQ(p.lists.listPath(frmbläddra::Drive1), "Hem (/home/anna)");
        EXPECT_EQ(p.lists.folderItems(), items);
        EXPECT_EQ(p.lists.files(), files);
        EXPECT_TRUE(p.form.events.empty());
    }
}

TEST(BrowseLists, ChangeEventsFollowANewDriveOrANewFolderOnly) {
    Posix p;
    p.start();
    // The folder list: an event for a new folder, none for the same one
    // written another way; the file list follows through the form.
    p.lists.setListPath(frmbläddra::Dir1, "/home/anna/audit");
    p.lists.setListPath(frmbläddra::Dir1, "/home/anna/ljud/../audit/");
    EXPECT_EQ(p.form.events, (Names{"change Dir1"}));
    EXPECT_EQ(p.lists.listPath(frmbläddra::File1), "/home/anna/audit");
    // The file list raises nothing of its own.
    p.form.events.clear();
    p.lists.setListPath(frmbläddra::File1, "/home/anna/ljud");
    EXPECT_TRUE(p.form.events.empty());
    // The drive list: the drive that holds the text; none for the same drive.
    p.lists.setListPath(frmbläddra::Drive1, "/home/anna/bin");
    EXPECT_TRUE(p.form.events.empty());
    p.lists.setListPath(frmbläddra::Drive1, "/srv");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Drive1), "/ (Rot)");
    EXPECT_EQ(p.form.events, (Names{"change Drive1", "change Dir1"}));
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/");  // a drive first seen: its top folder
}

TEST(BrowseLists, ADriveReturnsToTheFolderLastShownOnIt) {
    Posix p;
    p.start();
    p.lists.setListPath(frmbläddra::Dir1, "/home/anna/audit");
    p.lists.setListPath(frmbläddra::Drive1, "/media/usb/musik");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/media/usb");
    p.lists.openFolder(3);  // musik, under /, media, usb
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/media/usb/musik");
    p.lists.setListPath(frmbläddra::Drive1, "Hem (/home/anna)");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/home/anna/audit");
    EXPECT_EQ(p.lists.listPath(frmbläddra::File1), "/home/anna/audit");
    // A remembered folder that has gone: the drive's top folder.
    p.lists.remove("/media/usb/musik");
    p.lists.setListPath(frmbläddra::Drive1, "/media/usb");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/media/usb");
    // A folder set directly is taken as it is, a drive's top folder too.
    p.lists.setListPath(frmbläddra::Dir1, "/home/anna");
    EXPECT_EQ(p.lists.listPath(frmbläddra::Dir1), "/home/anna");

    Windows w;
    w.start();
    w.lists.setListPath(frmbläddra::Drive1, "d:\\Musik");
    EXPECT_EQ(w.lists.listPath(frmbläddra::Dir1), "d:\\");
    w.lists.setListPath(frmbläddra::Dir1, "d:\\Musik");
    w.lists.setListPath(frmbläddra::Dir1, "C:");  // a drive letter alone: the folder last shown there
    EXPECT_EQ(w.lists.listPath(frmbläddra::Dir1), "c:\\Start");
    w.lists.setListPath(frmbläddra::File1, "d: [Data]");
    EXPECT_EQ(w.lists.listPath(frmbläddra::File1), "d:\\Musik");
}

// The drive list takes the drive of a text's first letter, whatever follows.
TEST(BrowseLists, WindowsDrivesAreNamedByTheirFirstLetter) {
    struct Case {
        std::string text;
        const char* drive;  // nullptr: refused
    };
    const Case cases[] = {
        {"D:\\Musik", "d: [Data]"}, {"d", "d: [Data]"},   {"d: [Data]", "d: [Data]"},
        {"c:\\", "c: [System]"},    {"x:\\gone", nullptr}, {"e:\\", nullptr},
        {"\\\\server\\share", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Windows w;
        w.start();
        if (c.drive) {
            w.lists.setListPath(frmbläddra::Drive1, c.text);
            EXPECT_EQ(w.lists.listPath(frmbläddra::Drive1), c.drive);
        } else {
            EXPECT_THROW(w.lists.setListPath(frmbläddra::Drive1, c.text), Failure);
            EXPECT_EQ(w.lists.listPath(frmbläddra::Drive1), "c: [System]");
        }
    }
}

TEST(BrowseLists, WhatTheUserDoes) {
    Windows w;
    w.start();
    // A drive without a medium stays chosen in the drive list; the folder
    // list refuses it, so the other lists stay where they were.
    w.lists.chooseDrive(2);
    EXPECT_EQ(w.lists.currentDrive(), 2);
    EXPECT_EQ(w.lists.listPath(frmbläddra::Drive1), "e:");
    EXPECT_EQ(w.form.events, (Names{"change Drive1"}));
    EXPECT_EQ(w.lists.listPath(frmbläddra::Dir1), "c:\\Start");
    // The same drive again is no change.
    w.lists.chooseDrive(2);
    EXPECT_EQ(w.form.events.size(), 1u);

    // Opening a folder: an ancestor or a subfolder; one that has gone since
    // it was listed leaves the list as it was.
    w.form.events.clear();
    w.lists.openFolder(0);  // c:\ .
    EXPECT_EQ(w.lists.listPath(frmbläddra::Dir1), "c:\\");
    EXPECT_EQ(w.lists.listPath(frmbläddra::File1), "c:\\");
    w.lists.remove("c:\\Ljud");
    const auto items = w.lists.folderItems();
    w.lists.openFolder(1);  // Ljud, gone
    w.lists.openFolder(99);
    EXPECT_EQ(w.lists.folderItems(), items);
    EXPECT_EQ(w.form.events, (Names{"change Dir1"}));

    // Choosing a file.
    w.lists.setListPath(frmbläddra::Dir1, "d:\\Musik");
    w.form.events.clear();
    w.lists.selectFile(0);
    w.lists.selectFile(5);  // no such item
    EXPECT_EQ(w.lists.selectedFile(frmbläddra::File1), "song.wav");
    EXPECT_EQ(w.form.events, (Names{"click File1"}));
}

// What the user does comes straight from a window's event loop: nothing may
// unwind from it, and a fault of the program on the way is reported.
TEST(BrowseLists, AUsersActionNeverUnwindsIntoTheWindow) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        int reported;
    };
    const std::vector<Case> cases = {
        {"a programming error", [] { throw ProgrammingError("a list the window lacks"); }, 1},
        {"a failure", [] { throw Failure(7, "the window refused"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Windows w;
        w.start();
        w.lists.shown = [&](BrowseList) { c.fault(); };
        test::CountProgrammingErrors errors;
        EXPECT_NO_THROW(w.lists.chooseDrive(1));
        EXPECT_NO_THROW(w.lists.openFolder(0));
        EXPECT_EQ(errors.reported(), 2 * c.reported);
    }
}

// A list call to a control that is no list, or to another window's control,
// is a fault of the program, not a refused text.
TEST(BrowseLists, ACallToAControlThatIsNoListIsAProgrammingError) {
    Posix p;
    p.start();
    EXPECT_THROW(p.lists.setListPath(frmbläddra::cmdok, "/"), ProgrammingError);
    EXPECT_THROW(p.lists.setPattern(frmbläddra::Dir1, "*.*"), ProgrammingError);
    EXPECT_THROW(p.lists.listPath(frmom::cmdok), ProgrammingError);
}

}  // namespace
}  // namespace ringvaka::ui
