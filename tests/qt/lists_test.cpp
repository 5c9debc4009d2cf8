// The browse dialog's lists on this system: which drives a mount table gives,
// what a real folder lists, and the lists through the view as the dialog and
// the user use them.
#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/qt/lists.h"
#include "platform/qt/form_view.h"
#include "platform/qt/window_system.h"
#include "support/program_folder.h"
#include "support/qt_events.h"
#include "support/recorders.h"
#include "ui/frmbladdra.h"
#include "ui/forms.h"

namespace ringvaka {
namespace {

using ui::frmbläddra;

using qt::Drive;
using test::ProgramFolder;

TEST(QtDrives, MountTableGivesTheVolumesAPersonRecognises) {
    // Each line gives device, folder, type, options and two numbers. A space inside a folder name
    // is written as octal \040, so USB\040STICK must come out as "USB STICK". The table also holds
    // a repeated root and a line with too few fields.
    const std::string mounts =
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "devtmpfs /dev devtmpfs rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0\n"
        "/dev/vda /etc/hosts ext4 rw 0 0\n"
        "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /run/media/anna/DISK ext4 rw 0 0\n"
        "/dev/vdb /home ext4 rw 0 0\n"
        "/dev/vdc /srv/data/ xfs rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "garbage\n";
    // The function answers whether a path is a folder. The false for /etc/hosts keeps that mount
    // out, although its device and type are those of the root.
    const auto drives = qt::drives_from_mounts(mounts, "/home/anna/", [](const std::string& p) {
        return p != "/etc/hosts";  // a bind-mounted file
    });
    // The root comes first and the home folder second, then the other volumes in table order, each
    // named by the last part of its path. The slash at the end of /srv/data/ and /home/anna/ is
    // dropped, and the second root line adds nothing.
    EXPECT_EQ(drives, (std::vector<Drive>{{"/ (Rot)", "/"},
                                          {"Hem (/home/anna)", "/home/anna"},
                                          {"USB STICK", "/media/anna/USB STICK"},
                                          {"DISK", "/run/media/anna/DISK"},
                                          {"home", "/home"},
                                          {"data", "/srv/data"}}));
    // No home folder (or the root as home): the root alone.
    EXPECT_EQ(qt::drives_from_mounts("", "", [](const std::string&) { return true; }),
              (std::vector<Drive>{{"/ (Rot)", "/"}}));
    // A home folder equal to the root must not list the root twice.
    EXPECT_EQ(qt::drives_from_mounts("", "/", [](const std::string&) { return true; }),
              (std::vector<Drive>{{"/ (Rot)", "/"}}));
}

TEST(QtFileList, FoldersAreMadeAbsoluteAndPlain) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string in, out;
    };
    // In /a/./b/../c the dot drops out and the two dots take b away, leaving /a/c. Two dots at the
    // root stay at the root. A relative name is placed under the working folder, but an empty one
    // stays empty, so it can still be told apart and refused.
    const Case cases[] = {{"", ""},          {"/", "/"},          {"//", "/"},          {"/a/b/", "/a/b"},
                          {"/a/./b/../c", "/a/c"}, {"/..", "/"}, {"x", cwd + "/x"}};
    for (const auto& c : cases) EXPECT_EQ(qt::normal_folder(c.in), c.out) << c.in;
}

// Records the events the lists raise and, like the browse dialog, moves the
// folder list along with the drive list and the file list with the folder.
class ListsForm : public ui::Form {
public:
    const ui::FormSpec& spec() const override { return ui::frmbläddra_spec(); }
    std::span<const ui::EventHandler> handlers() const override;
    // Notes its own event before it moves the folder list, since that move runs Dir1_Change before
    // this returns. The events therefore read drive first, folder second. The drive list gives a
    // caption such as "/ (Rot)", not a plain folder, and the folder list has to understand it.
    void Drive1_Change() {
        events.push_back("change Drive1");
        view->setListPath(frmbläddra::Dir1, view->listPath(frmbläddra::Drive1));
    }
    void Dir1_Change() {
        events.push_back("change Dir1");
        view->setListPath(frmbläddra::File1, view->listPath(frmbläddra::Dir1));
    }
    void File1_Click() { events.push_back("click File1"); }
    // Not owned, and null until ListsRig sets it. The Change handlers use it unchecked, so it must
    // be set before a list raises an event.
    ui::FormView* view = nullptr;
    std::vector<std::string> events;
};

// The same control names as the dialog's, tied to the recording methods. The table has static
// storage, so the span that handlers() returns stays valid.
constexpr ui::EventHandler kListsHandlers[] = {
    {frmbläddra::Drive1, ui::Event::Change, ui::handler<&ListsForm::Drive1_Change>},
    {frmbläddra::Dir1, ui::Event::Change, ui::handler<&ListsForm::Dir1_Change>},
    {frmbläddra::File1, ui::Event::Click, ui::handler<&ListsForm::File1_Click>},
};
std::span<const ui::EventHandler> ListsForm::handlers() const { return kListsHandlers; }

struct ListsRig {
    ProgramFolder home, data;
    // Member initializers run before the constructor's body, so this reads HOME before the body
    // changes it. The test for null is needed because a string can't be made from a null pointer.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ListsForm form;
    qt::QtWindowSystem windows{nullptr, [] {}};
    // The last member, so it is destroyed first, while the form, the window system and the folders
    // still exist.
    std::unique_ptr<ui::FormView> view;

    ListsRig() {
        ::setenv("HOME", home.dir().c_str(), 1);  // a second drive besides the root
        data.write("one.wav", test::tiny_wav());
        // The capital tests the sorting: in byte order "Two.wav" would come before "one.wav", and
        // only an order that ignores case puts it after.
        data.write("Two.wav", test::tiny_wav());
        data.write("notes.txt", "x");
        data.write(".hidden.wav", test::tiny_wav());
        data.write("sub/three.wav", test::tiny_wav());
        data.write(".secret/four.wav", test::tiny_wav());
        home.write("music/five.wav", test::tiny_wav());
        // Made after HOME points to the test's folder, so that the drive list can offer that
        // folder as the home drive.
        view = windows.createView(form, nullptr);
        form.view = view.get();
        view->show();
    }
    // Later tests in the same process see the earlier HOME again.
    ~ListsRig() { ::setenv("HOME", oldHome.c_str(), 1); }
    QListWidget* list(ui::ControlId name) {
        return qobject_cast<QListWidget*>(dynamic_cast<qt::QtFormView&>(*view).widget(name));
    }
    // The captions in the order shown, so comparing with a vector checks the sorting as well as
    // the content.
    std::vector<std::string> items(ui::ControlId name) {
        std::vector<std::string> out;
        for (int i = 0; i < list(name)->count(); ++i) out.push_back(list(name)->item(i)->text().toStdString());
        return out;
    }
};

TEST(QtFolderList, ShowsTheAncestorsAndSubfoldersAndRaisesChange) {
    ListsRig rig;
    // Given with a slash at the end, which listPath must not return. A folder set by code raises
    // Change just as one opened by the user does.
    rig.view->setListPath(frmbläddra::Dir1, rig.data.dir() + "/");
    EXPECT_EQ(rig.view->listPath(frmbläddra::Dir1), rig.data.dir());
    EXPECT_EQ(rig.form.events, (std::vector<std::string>{"change Dir1"}));
    auto items = rig.items(frmbläddra::Dir1);
    // The root, the folder itself and "sub" at the least. The test must stop here if there are
    // fewer, since size() is unsigned and size() - 2 would wrap round for a shorter list.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.front(), "/");
    // The ancestors come first, then the open folder, then its subfolders. With a single subfolder
    // the open one is last but one, shown by its name alone.
    EXPECT_EQ(items[items.size() - 2], std::filesystem::path(rig.data.dir()).filename().string());
    EXPECT_EQ(items.back(), "sub");  // hidden folders and files are not folders to offer
    // Nobody set File1 here: it followed through Dir1_Change.
    EXPECT_EQ(rig.view->listPath(frmbläddra::File1), rig.data.dir());
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"one.wav", "Two.wav"}));

    // The same folder again is no change.
    rig.form.events.clear();
    rig.view->setListPath(frmbläddra::Dir1, rig.data.dir());
    EXPECT_TRUE(rig.form.events.empty());

    // A double-click opens a folder.
    QListWidget* dirs = rig.list(frmbläddra::Dir1);
    // As a real double-click comes: press and release, then the double-click.
    const QPoint sub = dirs->visualItemRect(dirs->item(dirs->count() - 1)).center();
    // This click alone opens nothing. Only one Change is expected below for the click and the
    // double-click together.
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, sub);
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, sub);
    EXPECT_EQ(rig.view->listPath(frmbläddra::Dir1), rig.data.file("sub"));
    EXPECT_EQ(rig.view->listPath(frmbläddra::File1), rig.data.file("sub"));
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"three.wav"}));
    EXPECT_EQ(rig.form.events, (std::vector<std::string>{"change Dir1"}));
}

TEST(QtFolderList, AFolderItCannotShowIsRefusedAndNothingChanges) {
    ListsRig rig;
    rig.view->setListPath(frmbläddra::Dir1, rig.data.dir());
    rig.form.events.clear();
    // A folder that doesn't exist, a path that is a file, and an empty path.
    for (const std::string& bad : {rig.data.file("gone"), rig.data.file("notes.txt"), std::string()}) {
        SCOPED_TRACE(bad);
        for (const ui::ControlId list : {frmbläddra::Dir1, frmbläddra::File1}) {
            EXPECT_THROW(rig.view->setListPath(list, bad), ui::Failure);
            // The refusal must leave the list on the folder it had, not on the bad path or on
            // none.
            EXPECT_EQ(rig.view->listPath(list), rig.data.dir());
        }
    }
    EXPECT_THROW(rig.view->setListPath(frmbläddra::Drive1, ""), ui::Failure);
    EXPECT_THROW(rig.view->setListPath(frmbläddra::Drive1, "relative/folder"), ui::Failure);
    // A refused path raises no Change, so the handlers can't pass a half-made move on to the other
    // lists.
    EXPECT_TRUE(rig.form.events.empty());
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"one.wav", "Two.wav"}));
}

TEST(QtFileList, PatternSelectionAndClick) {
    ListsRig rig;
    rig.view->setListPath(frmbläddra::File1, rig.data.dir());
    EXPECT_EQ(rig.view->pattern(frmbläddra::File1), "*.wav");
    rig.view->setPattern(frmbläddra::File1, "*.*");
    // Even the widest pattern leaves out the hidden .hidden.wav and the folder sub.
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"notes.txt", "one.wav", "Two.wav"}));
    // The question mark stands for exactly one character, here the T.
    rig.view->setPattern(frmbläddra::File1, "?wo.*");
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"Two.wav"}));
    EXPECT_EQ(rig.view->selectedFile(frmbläddra::File1), "");

    QListWidget* files = rig.list(frmbläddra::File1);
    // The click goes to the viewport, the inner widget that receives a list's mouse events and
    // whose coordinates visualItemRect uses.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    EXPECT_EQ(rig.view->selectedFile(frmbläddra::File1), "Two.wav");
    // The click is the only event: setting File1's folder and pattern from code raised none.
    EXPECT_EQ(rig.form.events, (std::vector<std::string>{"click File1"}));
}

TEST(QtDriveList, TakesTheDriveHoldingAPathAndReturnsToItsFolder) {
    ListsRig rig;
    const std::string homeFolder = qt::normal_folder(rig.home.dir());
    rig.view->setListPath(frmbläddra::Dir1, rig.data.dir());
    // A drive can be chosen by any path on it. The folder list was set first, so the root drive
    // has a folder to come back to later.
    rig.view->setListPath(frmbläddra::Drive1, rig.data.dir());  // the root drive
    EXPECT_EQ(rig.view->listPath(frmbläddra::Drive1), "/ (Rot)");

    rig.form.events.clear();
    // Both the root and the home drive hold this path; the nearer one, home, must win.
    rig.view->setListPath(frmbläddra::Drive1, rig.home.file("music"));
    EXPECT_EQ(rig.view->listPath(frmbläddra::Drive1), "Hem (" + homeFolder + ")");
    EXPECT_EQ(rig.form.events.front(), "change Drive1");
    EXPECT_EQ(rig.view->listPath(frmbläddra::Dir1), homeFolder);  // a drive first seen shows its top
    // Moves the folder list while the home drive is chosen. This must not disturb the folder
    // remembered for the root drive.
    rig.view->setListPath(frmbläddra::Dir1, rig.home.file("music"));

    // Back on the root drive, the folder list returns to the folder it showed there.
    rig.view->setListPath(frmbläddra::Drive1, "/");
    // Choosing "/" names the drive, not the folder: Dir1 goes back to the data folder instead of
    // showing the root, and File1 follows it.
    EXPECT_EQ(rig.view->listPath(frmbläddra::Drive1), "/ (Rot)");
    EXPECT_EQ(rig.view->listPath(frmbläddra::Dir1), rig.data.dir());
    EXPECT_EQ(rig.view->listPath(frmbläddra::File1), rig.data.dir());
    // A direct setting of the folder list is taken as it is.
    rig.view->setListPath(frmbläddra::Dir1, "/");
    EXPECT_EQ(rig.view->listPath(frmbläddra::Dir1), "/");
}

// Sounds copied from Windows often have upper-case names: "*.wav" shows
// them, as the Windows program does.
TEST(QtFileList, LetterCaseDoesNotHideAFileOfThePattern) {
    ListsRig rig;
    ProgramFolder sounds;
    sounds.write("RING.WAV", test::tiny_wav());
    sounds.write("low.wav", test::tiny_wav());
    rig.view->setListPath(frmbläddra::Dir1, sounds.dir());
    // The order ignores case too: l comes before R, though in byte order the capitals would come
    // first.
    EXPECT_EQ(rig.items(frmbläddra::File1), (std::vector<std::string>{"low.wav", "RING.WAV"}));
}

}  // namespace
}  // namespace ringvaka
