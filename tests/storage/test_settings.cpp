// setup.ini and path.ini: the bytes on disk, reading them back, the
// line-buffer rule and the default sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "posix_child.h"
#include "support/program_folder.h"
#include "storage/settings.h"

namespace ringvaka {

// How a failed expectation shows the four fields.
void PrintTo(const StoredFields& f, std::ostream* os) {
    *os << "{" << testing::PrintToString(f.ljud) << ", " << testing::PrintToString(f.tid) << ", "
        << testing::PrintToString(f.upprepa) << ", " << testing::PrintToString(f.intervall) << "}";
}

namespace {

using namespace std::string_literals;
using test::ProgramFolder;

// Takes the start values by copy, because läs_inställningar changes its argument in place; the
// caller's fields stay as they were. Left out, the start is a default StoredFields, whose values
// the missing-file test pins down.
StoredFields read_fields(const ProgramFolder& folder, StoredFields start = {}) {
    läs_inställningar(folder.dir(), start);
    return start;
}

// ------------------------------------------------------------------ saving

struct SaveCase {
    const char* what;
    StoredFields fields;
    // Compared byte for byte, so a case with a NUL must use an s literal; a plain literal would
    // end at the NUL and lose the rest.
    std::string bytes;      // setup.ini as written
    // Equals the saved fields except where a byte was not UTF-8. There "a\xFF" "b" comes back as
    // "a?b", since the '?' is already in the file.
    StoredFields read_back; // the fields read from it again
};

TEST(SetupIni, SaveWritesTheFourValuesInTheCodePageAndReadsThemBack) {
    // Some literals are split in two because a \x escape takes every hex digit that follows:
    // without the gap, the c of "ckarklocka" would join \xE4. In the same way "\0" followed
    // directly by 2 would be one octal escape.
    const std::vector<SaveCase> cases = {
        {"the 31-byte example",
         {"C:\\Ljud\\ring.wav", "07:30", "5", "2"},
         "C:\\Ljud\\ring.wav\r\n07:30\r\n5\r\n2\r\n",
         {"C:\\Ljud\\ring.wav", "07:30", "5", "2"}},
        {"an empty sound path gives CR LF first",
         {"", "10:00", "20", "1"},
         "\r\n10:00\r\n20\r\n1\r\n",
         {"", "10:00", "20", "1"}},
        {"all four empty", {"", "", "", ""}, "\r\n\r\n\r\n\r\n", {"", "", "", ""}},
        {"Swedish letters and the euro sign are one byte each",
         {"/ljud/väckarklocka.wav", "€", "ÅÄÖ", "åäö"},
         "/ljud/v\xE4" "ckarklocka.wav\r\n\x80\r\n\xC5\xC4\xD6\r\n\xE5\xE4\xF6\r\n",
         {"/ljud/väckarklocka.wav", "€", "ÅÄÖ", "åäö"}},
        {"a text the code page cannot hold is kept in UTF-8, line by line",
         {"/home/åsa/Музыка/ring.wav", "日本", "😀", "Σ"},
         "/home/åsa/Музыка/ring.wav\r\n日本\r\n😀\r\nΣ\r\n",
         {"/home/åsa/Музыка/ring.wav", "日本", "😀", "Σ"}},
        {"a line beside it the code page holds stays in the code page",
         {"Музыка", "åäö", "", "x"},
         "Музыка\r\n\xE5\xE4\xF6\r\n\r\nx\r\n",
         {"Музыка", "åäö", "", "x"}},
        {"bytes that are not UTF-8 are '?', also beside a character the code page lacks",
         {"a\xFF" "b", "\xC3", "Ж\xC0\x80", "1"},
         "a?b\r\n?\r\n???\r\n1\r\n",
         {"a?b", "?", "???", "1"}},
        {"blanks, line feeds and NUL are kept as they are",
         {" x ", "a\nb", "1\0" "2"s, "\t"},
         " x \r\na\nb\r\n1\0" "2\r\n\t\r\n"s,
         {" x ", "a\nb", "1\0" "2"s, "\t"}},
        {"the code points 1252 leaves undefined go back to their byte",
         {"\u0081\u008D\u008F\u0090\u009D", "1", "1", "1"},
         "\x81\x8D\x8F\x90\x9D\r\n1\r\n1\r\n1\r\n",
         {"\u0081\u008D\u008F\u0090\u009D", "1", "1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that no setup.ini from the case before can be read by
        // mistake.
        ProgramFolder folder;
        EXPECT_TRUE(spara_inställningar(folder.dir(), c.fields));
        // The raw bytes are checked as well as the round trip, since the same mistake in writing
        // and reading would cancel out in the latter.
        EXPECT_EQ(folder.read("setup.ini"), c.bytes);
        // An empty sound path comes back empty only because this folder has no alarm.wav; with one
        // there, reading would fill in its path.
        EXPECT_EQ(read_fields(folder), c.read_back);
    }
}

// The old file has 1018 bytes and the new one 12. A save that wrote over the start without cutting
// the file off would leave the old tail behind.
TEST(SetupIni, SaveReplacesALongerFileWithExactlyFourLines) {
    ProgramFolder folder;
    folder.write("setup.ini", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n" + std::string(1000, 'x'));
    const StoredFields read = read_fields(folder);
    EXPECT_EQ(read, (StoredFields{"a", "b", "c", "d"}));
    EXPECT_TRUE(spara_inställningar(folder.dir(), read));
    EXPECT_EQ(folder.read("setup.ini"), "a\r\nb\r\nc\r\nd\r\n");
}

// ------------------------------------------------------------------ reading

struct ReadCase {
    const char* what;
    std::string bytes;
    StoredFields expected;
};

// The fields are filled in order, and when the lines run out the last line read goes into those
// that remain. The CR LF at the end of "X\r\nY\r\n" starts no third line, or the third field would
// be empty. In "a\r\r\nb\r\n\nc" the first CR ends "a", the second ends an empty line and its LF
// is skipped; after "b" one LF is skipped and the next belongs to "\nc".
TEST(SetupIni, ReadFollowsTheLineBufferRule) {
    const std::vector<ReadCase> cases = {
        {"two lines: the second fills the last three", "X\r\nY\r\n", {"X", "Y", "Y", "Y"}},
        {"the last line may end at the end of the file", "X\r\nY", {"X", "Y", "Y", "Y"}},
        {"a zero-byte file empties all four", "", {"", "", "", ""}},
        {"one empty line empties all four", "\r\n", {"", "", "", ""}},
        {"line feeds alone make one line", "a.wav\n07:00\n5\n1\n", {"a.wav\n07:00\n5\n1\n",
          "a.wav\n07:00\n5\n1\n", "a.wav\n07:00\n5\n1\n", "a.wav\n07:00\n5\n1\n"}},
        {"a carriage return alone ends a line", "a\rb\rc\rd", {"a", "b", "c", "d"}},
        {"only a line feed right after CR is skipped", "a\r\r\nb\r\n\nc", {"a", "", "b", "\nc"}},
        {"lines after the fourth are ignored", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}},
        {"blanks at either end are kept", " a \r\n\t07:00 \r\n", {" a ", "\t07:00 ", "\t07:00 ", "\t07:00 "}},
        {"an empty first line with values after it", "\r\n07:00\r\n3\r\n", {"", "07:00", "3", "3"}},
        {"Windows-1252 bytes, NUL included", "\xE5\xE4\xF6\x80\r\n\x81\x8D\x8F\x90\x9D\r\na\0b\r\n\xFF"s,
         {"åäö€", "\u0081\u008D\u008F\u0090\u009D", "a\0b"s, "ÿ"}},
        {"UTF-8 lines beside Windows-1252 ones", "/ljud/\xD0\x9C\xD1\x83\xD0\xB7\r\n\xC5\xC4\r\nA\xC3\r\n\xC3\x80\xE5",
         {"/ljud/Муз", "ÅÄ", "AÃ", "Ã€å"}},  // one byte that is not UTF-8 makes the whole line 1252
        // A Windows-1252 line that is well-formed UTF-8 too reads as UTF-8.
        {"Windows-1252 that is also UTF-8", "\xC3\xA9\r\n", {"é", "é", "é", "é"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.write("setup.ini", c.bytes);
        // None of the start values occurs as an expected field, so a field that reading leaves
        // untouched fails the case.
        EXPECT_EQ(read_fields(folder, {"s", "t", "u", "v"}), c.expected);
    }
}

// A missing file differs from a zero-byte one: here nothing is overwritten, there all four fields
// become empty.
TEST(SetupIni, MissingFileKeepsTheFieldsAsTheyStart) {
    ProgramFolder folder;
    EXPECT_EQ(read_fields(folder), (StoredFields{"", "10:00", "20", "1"}));
    EXPECT_EQ(read_fields(folder, {"a", "b", "c", "d"}), (StoredFields{"a", "b", "c", "d"}));
}

// A folder in the file's place reads like a missing file, so the defaults stay, while saving
// reports failure by returning false.
TEST(SetupIni, AFolderNamedSetupIniIsNotReadAndNotReplaced) {
    ProgramFolder folder;
    folder.mkdir("setup.ini");
    EXPECT_EQ(read_fields(folder), StoredFields{});
    EXPECT_FALSE(spara_inställningar(folder.dir(), {"a", "b", "c", "d"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.fs_path("setup.ini")));
    // The exact set of names also shows that the failed save left no other file in the folder.
    EXPECT_EQ(folder.names(), std::set<std::string>{"setup.ini"});
}

// ------------------------------------------------------------------ default sound

enum class Alarm { None, File, Hidden, Folder, Unreadable, OtherCase };

// Must run before the settings are read, because the default sound is decided during that read.
void place_alarm(const ProgramFolder& folder, Alarm kind) {
    switch (kind) {
        case Alarm::None:
            break;
        case Alarm::File:
            folder.write("alarm.wav", "RIFF");
            break;
        case Alarm::Hidden:
#ifdef _WIN32
            folder.write("alarm.wav", "RIFF");
            SetFileAttributesW(folder.fs_path("alarm.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
            // The leading dot that hides a file here is part of its name, so no entry called
            // alarm.wav exists at all.
            folder.write(".alarm.wav", "RIFF");
#endif
            break;
        case Alarm::Folder:
            folder.mkdir("alarm.wav");
            // Gives the folder some content, so the case does not depend on its being empty.
            folder.write("alarm.wav/inside.wav", "RIFF");
            break;
        case Alarm::Unreadable:
            folder.write("alarm.wav", "RIFF");
            // Takes away the file's own permission bits on POSIX systems; the name can still be
            // found, as that depends on the folder's permissions.
            std::filesystem::permissions(folder.fs_path("alarm.wav"), std::filesystem::perms::none);
            break;
        case Alarm::OtherCase:
            folder.write("ALARM.WAV", "RIFF");
            break;
    }
}

struct DefaultSoundCase {
    const char* what;
    // std::nullopt writes no file, whereas "" writes one of zero bytes; the two reach the empty
    // sound by different ways.
    std::optional<std::string> setup;  // setup.ini's bytes, or no file
    Alarm alarm;
    // A flag and not a text, because the full path contains the test folder, which is known only
    // when the case runs.
    bool takes_alarm;                  // the sound becomes the folder's alarm.wav
    std::string ljud_otherwise;
};

// What counts is that the sound is empty after reading, whatever the reason. A name such as
// "saknas.wav" is kept without a look at whether the file exists.
TEST(SetupIni, DefaultSoundRule) {
    const std::vector<DefaultSoundCase> cases = {
        {"nothing there", std::nullopt, Alarm::None, false, ""},
        {"no setup.ini, alarm.wav present", std::nullopt, Alarm::File, true, ""},
        {"empty first line", "\r\n07:00\r\n5\r\n1\r\n", Alarm::File, true, ""},
        {"zero-byte setup.ini", "", Alarm::File, true, ""},
        {"a named sound stays, even a missing one", "saknas.wav\r\n", Alarm::File, false, "saknas.wav"},
        {"a hidden alarm.wav is not taken", std::nullopt, Alarm::Hidden, false, ""},
        {"a folder named alarm.wav is not taken", std::nullopt, Alarm::Folder, false, ""},
        // The rule tests presence only; whether the sound plays is another matter.
        {"an unreadable alarm.wav is still taken", std::nullopt, Alarm::Unreadable, true, ""},
#ifdef _WIN32
        // Names do not differ by case on Windows; the text is built from the
        // folder and "alarm.wav", not taken from the listing.
        {"ALARM.WAV gives ...\\alarm.wav", std::nullopt, Alarm::OtherCase, true, ""},
#else
        {"ALARM.WAV is another file", std::nullopt, Alarm::OtherCase, false, ""},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        if (c.setup) folder.write("setup.ini", *c.setup);
        place_alarm(folder, c.alarm);
        const std::string expected =
            c.takes_alarm ? folder.dir() + sökvägsavgränsare() + "alarm.wav" : c.ljud_otherwise;
        // Only the sound is compared; with the single line "saknas.wav" the line-buffer rule puts
        // that text in the other three fields too.
        EXPECT_EQ(read_fields(folder).ljud, expected);
    }
}

// ------------------------------------------------------------------ path.ini

TEST(PathIni, ReadGivesTheFirstLineOrNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // no file when empty
        // An absent value and an empty text are different answers, and comparing optionals keeps
        // them apart: a missing file must not pass as an empty one.
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"missing file gives nothing", std::nullopt, std::nullopt},
        {"an empty file gives the empty text", "", ""},
        {"a root folder stays as it is", "/\r\n", "/"},
        {"a drive root keeps its backslash", "C:\\\r\n", "C:\\"},
        {"only the first line counts", "C:\\Ljud\r\nC:\\Annat\r\n", "C:\\Ljud"},
        {"without a line end", "C:\\Ljud", "C:\\Ljud"},
        {"Windows-1252 text", "C:\\M\xE5ngljud\r\n", "C:\\Mångljud"},
        {"UTF-8 text", "/home/\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\r\n", "/home/Музыка"},
        {"a line feed is part of the text", "a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        if (c.bytes) folder.write("path.ini", *c.bytes);
        EXPECT_EQ(läs_sökväg(folder.dir()), c.expected);
    }
}

TEST(PathIni, AFolderNamedPathIniIsNotReadAndNotReplaced) {
    ProgramFolder folder;
    folder.mkdir("path.ini");
    // Nothing, as for a missing file, and not the empty text that an empty file gives.
    EXPECT_EQ(läs_sökväg(folder.dir()), std::nullopt);
    EXPECT_FALSE(spara_sökväg(folder.dir(), "C:\\Ljud"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.fs_path("path.ini")));
}

TEST(PathIni, SaveWritesOneLineAndReadsItBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\Ljud", "C:\\Ljud\r\n"},
        {"C:\\", "C:\\\r\n"},
        {"", "\r\n"},
        {"/home/åsa/ljud", "/home/\xE5sa/ljud\r\n"},
        {"/home/åsa/Музыка", "/home/åsa/Музыка\r\n"},
    };
    for (const auto& [mapp, bytes] : cases) {
        SCOPED_TRACE(mapp);
        ProgramFolder folder;
        // Starts from a file with two lines, so that leftovers would show: for "C:\\Ljud", 9 bytes
        // must replace 25.
        folder.write("path.ini", "old old old old\r\nsecond\r\n");
        EXPECT_TRUE(spara_sökväg(folder.dir(), mapp));
        EXPECT_EQ(folder.read("path.ini"), bytes);
        // An empty folder text is written as a bare CR LF and must come back as an empty text, not
        // as nothing.
        EXPECT_EQ(läs_sökväg(folder.dir()), mapp);
    }
}

#ifndef _WIN32
// Found but not readable: every read fails, so the fields are emptied and
// path.ini gives the empty text. Checked as an unprivileged user, since root
// reads any file.
TEST(SettingsFiles, FoundButUnreadableFilesReadAsEmpty) {
    ProgramFolder folder;
    folder.write("setup.ini", "a.wav\r\n07:00\r\n5\r\n1\r\n");
    folder.write("path.ini", "/ljud\r\n");
    folder.write("alarm.wav", "RIFF");
    // Asserted, because going on with a file that is still readable would test something else.
    ASSERT_EQ(::chmod(folder.fs_path("setup.ini").c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.fs_path("path.ini").c_str(), 0), 0);
    const std::string alarm = folder.file("alarm.wav");
    // An expectation that failed in a child process would not be counted in this one, so the child
    // answers with a number that is checked here.
    const int code = test::run_in_child(
        [&] {
            StoredFields f{"s", "t", "u", "v"};
            läs_inställningar(folder.dir(), f);
            // The emptied sound then falls under the default sound rule, which is why the first
            // field is alarm.wav's path while the others stay empty.
            if (!(f == StoredFields{alarm, "", "", ""})) return 1;
            // Compared with an empty string, so an absent value counts as wrong too: a path.ini
            // that is found but cannot be read must not look like a missing one.
            if (läs_sökväg(folder.dir()) != std::string()) return 2;
            return 0;
        },
        true);
    EXPECT_EQ(code, 0) << "1: setup.ini fields, 2: path.ini, 200: could not drop privileges";
}
#endif

}  // namespace
}  // namespace ringvaka
