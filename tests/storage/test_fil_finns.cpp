// The file-presence test: one folder of sample entries, and a table of
// paths with the answer each must give.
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
#include <unistd.h>

#include <cerrno>
#endif

#include "posix_child.h"
#include "support/program_folder.h"
#include "storage/settings.h"

namespace ringvaka {
namespace {

using test::ProgramFolder;

constexpr FileAnswer kFound{FileAnswer::Found, 0};
constexpr FileAnswer kNotFound{FileAnswer::NotFound, 0};
constexpr FileAnswer failed(int error) { return {FileAnswer::Failed, error}; }

std::string describe(const FileAnswer& a) {
    switch (a.kind) {
        case FileAnswer::Found: return "found";
        case FileAnswer::NotFound: return "not found";
        case FileAnswer::Failed: return "failed " + std::to_string(a.error);
    }
    return "?";
}

struct Case {
    std::string path;  // inside the sample folder, with '/' standing for the separator
    FileAnswer expected;
};

// The sample folder: plain files, look-alikes, folders and (on POSIX)
// symbolic links.
class FilFinns : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write("ring.wav", "RIFF");
        folder_.write("ring[1].wav", "RIFF");
        folder_.write("åäö.wav", "RIFF");
        folder_.mkdir("sub");
        folder_.write("sub/inner.wav", "RIFF");
        folder_.mkdir("x.wav");
        folder_.mkdir("empty");
        folder_.mkdir("onlyhidden");
        folder_.mkdir("wavx");
        folder_.write("wavx/long.wavx", "RIFF");
        folder_.mkdir("readme");
        folder_.write("readme/README", "text");
#ifdef _WIN32
        folder_.write("onlyhidden/hidden.wav", "RIFF");
        SetFileAttributesW(folder_.fs_path("onlyhidden/hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN);
        folder_.write("onlyhidden/system.wav", "RIFF");
        SetFileAttributesW(folder_.fs_path("onlyhidden/system.wav").c_str(), FILE_ATTRIBUTE_SYSTEM);
#else
        folder_.write("onlyhidden/.hidden.wav", "RIFF");
        std::filesystem::create_symlink("ring.wav", folder_.fs_path("link.wav"));
        std::filesystem::create_symlink("missing.wav", folder_.fs_path("dangling.wav"));
        std::filesystem::create_directory_symlink("sub", folder_.fs_path("dirlink"));
        std::filesystem::create_directory_symlink("loop", folder_.fs_path("loop"));
#endif
    }

    std::string in_folder(std::string relative) const {
        for (char& c : relative)
            if (c == '/') c = sökvägsavgränsare();
        return folder_.dir() + sökvägsavgränsare() + relative;
    }

    void check(const std::vector<Case>& cases) const {
        for (const auto& c : cases) {
            const std::string path = in_folder(c.path);
            EXPECT_EQ(describe(fil_finns(path)), describe(c.expected)) << c.path;
        }
    }

    ProgramFolder folder_;
};

TEST_F(FilFinns, AnswersForFilesFoldersAndPatterns) {
    check({
        {"ring.wav", kFound},
        {"missing.wav", kNotFound},
        {"nofolder/ring.wav", kNotFound},
        {"sub/inner.wav", kFound},
        {"sub", kNotFound},             // a folder named without a separator
        {"sub/", kFound},               // lists the folder's files
        {"empty/", kNotFound},
        {"x.wav", kNotFound},           // a folder named like a file
        {"*.wav", kFound},
        {"*.mp3", kNotFound},
        {"ring.wa?", kFound},
        {"ring.w?", kNotFound},         // '?' is exactly one character
        {"r*g*.*v", kFound},
        {"readme/*.*", kFound},         // every name, one without a dot too
        {"?äö.wav", kFound},            // one character, several bytes
        {"ring[1].wav", kFound},        // '[' stands for itself
        {"ring[0-9].wav", kNotFound},
        {"onlyhidden/", kNotFound},
        {"onlyhidden/*", kNotFound},
        {"onlyhidden/*.wav", kNotFound},
    });
}

TEST_F(FilFinns, EmptyPathIsNotFound) { EXPECT_EQ(fil_finns(""), kNotFound); }

TEST_F(FilFinns, APathWithANulByteDoesNotStandForItsBeginning) {
    EXPECT_EQ(fil_finns(in_folder("ring.wav") + std::string(1, '\0') + "x"), kNotFound);
}

TEST_F(FilFinns, RelativePathsStartInTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder_.fs_path(""));
    const FileAnswer plain = fil_finns("ring.wav");
    const FileAnswer inner = fil_finns(std::string("sub") + sökvägsavgränsare() + "inner.wav");
    const FileAnswer missing = fil_finns("inner.wav");
    std::filesystem::current_path(before);
    EXPECT_EQ(plain, kFound);
    EXPECT_EQ(inner, kFound);
    EXPECT_EQ(missing, kNotFound);
}

#ifdef _WIN32

TEST_F(FilFinns, WindowsListingRules) {
    check({
        {"RING.WAV", kFound},                     // names do not differ by case
        {"ring.wav\\", kNotFound},                // a file is no folder
        {"ring.wav\\x", kNotFound},
        {"onlyhidden/hidden.wav", kNotFound},
        {"onlyhidden/system.wav", kNotFound},
        {"s*/inner.wav", failed(ERROR_INVALID_NAME)},  // a wildcard in a folder part
    });
}

#else

TEST_F(FilFinns, PosixListingRules) {
    check({
        {"RING.WAV", kNotFound},                  // names differ by case
        {"ring.wav/", kNotFound},                 // a file is no folder
        {"ring.wav/x", kNotFound},
        {"onlyhidden/.hidden.wav", kNotFound},    // a dot-file is hidden
        {"wavx/*.wav", kNotFound},                // no 8.3 names here
        {"link.wav", kFound},                     // a link to a file is the file
        {"dangling.wav", kNotFound},
        {"dirlink", kNotFound},
        {"dirlink/inner.wav", kFound},
        {"loop/x", failed(ELOOP)},
        {std::string(300, 'a') + "/x", failed(ENAMETOOLONG)},
    });
}

TEST_F(FilFinns, AFolderThatMayNotBeListedFails) {
    folder_.mkdir("locked");
    folder_.write("locked/x.wav", "RIFF");
    ASSERT_EQ(::chmod(folder_.fs_path("locked").c_str(), 0700), 0);
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(folder_.fs_path("locked").c_str(), 0), 0);
    }
    const std::string path = in_folder("locked/x.wav");
    const int code = test::run_in_child(
        [&] {
            const FileAnswer a = fil_finns(path);
            return a == failed(EACCES) ? 0 : a.kind == FileAnswer::Found ? 1 : 2;
        },
        true);
    if (code == 200) GTEST_SKIP() << "cannot drop root privileges to test a folder without access";
    EXPECT_EQ(code, 0) << "1: found, 2: not found or another error";
}

#endif

}  // namespace
}  // namespace ringvaka
