// Installed or portable: which folders hold the settings and the default
// sound, decided by the program's folder on a real file tree, and the
// per-user settings folder an installed program makes at its first save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/program_folder.h"
#include "storage/places.h"
#include "storage/settings.h"

namespace ringvaka {

// gtest finds this printer by argument-dependent lookup, so it stands in ringvaka beside
// ProgramPlaces; in the unnamed namespace below, that lookup would pass it by.
void PrintTo(const ProgramPlaces& p, std::ostream* os) {
    *os << "{settings " << p.settings << ", sound " << p.sound << (p.create ? ", create}" : "}");
}

namespace {

using test::ProgramFolder;

#ifndef _WIN32

// A tree of prefixes: usr/ is installed, opt/ has a bin but no share/ringvaka,
// odd/ has share/ringvaka as a file, usr/sbin is not a bin folder.
class Prefixes : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdir makes missing parents too, so "usr/share/ringvaka" also gives usr/share.
        for (const char* d : {"usr/bin", "usr/sbin", "usr/share/ringvaka", "opt/bin", "opt/share", "odd/bin",
                              "odd/share", "plain"})
            root_.mkdir(d);
        // write makes no folders, so odd/share has to exist by now. Only the entry's type, file
        // and not folder, sets odd/ apart from usr/.
        root_.write("odd/share/ringvaka", "");
    }
    std::string at(const std::string& relative) const { return root_.dir() + "/" + relative; }
    ProgramFolder root_;
};

TEST_F(Prefixes, TheLayoutDecides) {
    struct Case {
        const char* what;
        // In order: the program's folder, $XDG_CONFIG_HOME (empty when unset) and the home folder.
        LayoutFacts facts;
        // The portable rows give a single folder, which converts to a ProgramPlaces without a
        // create flag being named.
        ProgramPlaces expected;
    };
    const std::string usr = at("usr");
    // Only the tree under root_ is made; /home/anna and /srv/cfg are mere texts. Joins must not
    // double a slash: "/srv/cfg/" gives "/srv/cfg/ringvaka", and a home of "/" gives
    // "/.config/ringvaka", not "//.config/ringvaka".
    const std::vector<Case> cases = {
        {"installed: per user in ~/.config, the sound from the prefix",
         {at("usr/bin"), "", "/home/anna"},
         {"/home/anna/.config/ringvaka", usr + "/share/ringvaka", true}},
        {"a trailing slash on the folders changes nothing",
         {at("usr/bin/"), "", "/home/anna/"},
         {"/home/anna/.config/ringvaka", usr + "/share/ringvaka", true}},
        {"$XDG_CONFIG_HOME when it is set",
         {at("usr/bin"), "/srv/cfg/", "/home/anna"},
         {"/srv/cfg/ringvaka", usr + "/share/ringvaka", true}},
        {"a relative $XDG_CONFIG_HOME is ignored",
         {at("usr/bin"), "cfg", "/home/anna"},
         {"/home/anna/.config/ringvaka", usr + "/share/ringvaka", true}},
        {"a home of / gives /.config",
         {at("usr/bin"), "", "/"},
         {"/.config/ringvaka", usr + "/share/ringvaka", true}},
        {"a bin folder without share/ringvaka is portable", {at("opt/bin"), "", "/home/anna"}, at("opt/bin")},
        {"share/ringvaka that is a file is portable", {at("odd/bin"), "", "/home/anna"}, at("odd/bin")},
        {"sbin is not bin", {at("usr/sbin"), "", "/home/anna"}, at("usr/sbin")},
        {"any other folder is portable", {at("plain"), "/srv/cfg", "/home/anna"}, at("plain")},
        {"a relative program folder is portable", {"usr/bin", "", "/home/anna"}, std::string("usr/bin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(program_places(c.facts), c.expected);
    }
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. A path that
// cannot be examined gives 0, which matches neither 0700 nor 0755, so a missing folder fails the
// comparison.
mode_t mode_of(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

TEST(InstalledPlaces, TheFirstSaveMakesThePerUserFolderPrivateAndLeavesExistingFoldersAlone) {
    ProgramFolder home;
    // The mode a new folder gets depends on the umask, so it is set to exactly 0755 before the
    // saves, for the check after the loop.
    home.mkdir("existing");
    ::chmod(home.fs_path("existing").c_str(), 0755);
    struct Case {
        const char* what;
        std::string folder;     // the settings folder, under home
        // For ".config/ringvaka" the save makes two folders, and both must be 0700. Under
        // "existing" it makes just one, so this equals folder and the two mode checks look at the
        // same place.
        std::string top_made;   // the highest folder the save has to make
    };
    const std::vector<Case> cases = {
        {"neither ~/.config nor its ringvaka folder", ".config/ringvaka", ".config"},
        {"an existing parent keeps its mode", "existing/ringvaka", "existing/ringvaka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramPlaces places(home.dir() + "/" + c.folder, home.dir(), true);
        ASSERT_TRUE(spara_inställningar(places, {"/s.wav", "07:30", "5", "2"}));
        // The save before this one has made the folder, so this one must also succeed where it
        // already exists.
        ASSERT_TRUE(spara_sökväg(places, "/ljud"));
        EXPECT_EQ(home.read(c.folder + "/setup.ini"), "/s.wav\r\n07:30\r\n5\r\n2\r\n");
        EXPECT_EQ(home.read(c.folder + "/path.ini"), "/ljud\r\n");
        EXPECT_EQ(mode_of(home.fs_path(c.folder)), 0700u);
        EXPECT_EQ(mode_of(home.fs_path(c.top_made)), 0700u);
    }
    // Making existing/ringvaka private must not tighten the parent it was put in.
    EXPECT_EQ(mode_of(home.fs_path("existing")), 0755u);
}

TEST(InstalledPlaces, ASettingsFolderThatCannotBeMadeFailsTheSaveQuietly) {
    ProgramFolder home;
    home.write(".config", "a file where the folder would be");
    // The parent .config is a plain file, so no folder can be made under it, even with create set.
    const ProgramPlaces places(home.dir() + "/.config/ringvaka", home.dir(), true);
    EXPECT_FALSE(spara_inställningar(places, {}));
    EXPECT_FALSE(spara_sökväg(places, "/"));
    // The failed saves must not have removed or overwritten the file that stood in the way.
    EXPECT_EQ(home.read(".config"), "a file where the folder would be");
}

#endif

TEST(InstalledPlaces, TheDefaultSoundComesFromTheSoundFolderOnly) {
    ProgramFolder settings, sound;
    // An alarm.wav among the settings is not the installed program's sound.
    settings.write("alarm.wav", "RIFF");
    StoredFields fields;
    läs_inställningar(ProgramPlaces(settings.dir(), sound.dir(), true), fields);
    // There is no setup.ini yet, so only a default could fill ljud, and the sound folder is still
    // empty.
    EXPECT_EQ(fields.ljud, "");
    sound.write("alarm.wav", "RIFF");
    läs_inställningar(ProgramPlaces(settings.dir(), sound.dir(), true), fields);
    EXPECT_EQ(fields.ljud, i_programmappen(sound.dir(), "alarm.wav"));
    // setup.ini is read from the settings folder.
    settings.write("setup.ini", "x.wav\r\n07:00\r\n3\r\n4\r\n");
    // A fresh object, so nothing from the two reads above can pass for a stored value.
    StoredFields stored;
    läs_inställningar(ProgramPlaces(settings.dir(), sound.dir(), true), stored);
    // The stored x.wav wins although alarm.wav still lies in the sound folder.
    EXPECT_EQ(stored, (StoredFields{"x.wav", "07:00", "3", "4"}));
}

// The same tree is judged on both platforms: Windows must answer with the bin folder alone,
// elsewhere it counts as installed.
TEST(PortablePlaces, AProgramFolderNamedBinBesideShareRingvakaIsPortableOnWindows) {
    ProgramFolder root;
    root.mkdir("bin");
    root.mkdir("share/ringvaka");
    const std::string bin = root.file("bin");
#ifdef _WIN32
    EXPECT_EQ(program_places({bin, "", ""}), ProgramPlaces(bin));
#else
    // create is enough to tell the two apart here; the exact folders are compared in
    // TheLayoutDecides.
    EXPECT_TRUE(program_places({bin, "", "/home/anna"}).create);
#endif
}

}  // namespace
}  // namespace ringvaka
