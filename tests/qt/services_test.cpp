// The Linux services: the WAV check, launching, the tray icon's presses, the
// end of the program, the program's folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/qt/qt_services.h"
#include "platform/qt/window_system.h"
#include "support/program_folder.h"
#include "support/qt_events.h"
#include "support/recorders.h"

namespace ringvaka {
namespace {

using test::ProgramFolder;

TEST(QtSound, OnlyARegularFileWithARiffWaveHeaderIsPlayed) {
    ProgramFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.wav").c_str(), 0600), 0);
    struct Case {
        std::string name, bytes;
        bool wave;
    };
    const Case cases[] = {
        {"ok.wav", test::tiny_wav(), true},
        {"header-only.wav", std::string("RIFF\0\0\0\0WAVE", 12), true},
        {"ogg.wav", "OggS\0\2\0\0\0\0\0\0\0\0", false},
        {"avi.wav", std::string("RIFF\0\0\0\0AVI LIST", 16), false},
        {"rifx.wav", std::string("RIFX\0\0\0\0WAVEfmt ", 16), false},
        {"short.wav", "RIFF\0\0\0\0WAV", false},
        {"empty.wav", "", false},
    };
    for (const auto& c : cases) {
        dir.write(c.name, c.bytes);
        EXPECT_EQ(qt::is_riff_wave(dir.file(c.name)), c.wave) << c.name;
    }
    EXPECT_FALSE(qt::is_riff_wave(dir.file("missing.wav")));
    EXPECT_FALSE(qt::is_riff_wave(dir.dir()));
    EXPECT_FALSE(qt::is_riff_wave(""));
    EXPECT_FALSE(qt::is_riff_wave(dir.file("fifo.wav")));  // returns at once: no writer is waited for
}

TEST(QtSound, FilesThatCannotPlayAreSilentAndReturnAtOnce) {
    ProgramFolder dir;
    ::mkfifo(dir.file("fifo.wav").c_str(), 0600);
    dir.write("text.wav", "not a sound");
    qt::PulseSound sound;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& p : {dir.file("missing.wav"), dir.file("fifo.wav"), dir.file("text.wav"), std::string()})
        sound.play(p);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(QtLauncher, RelativePathsBecomeAbsoluteSoTheyNeverReadAsOptions) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(qt::absolute_path(""), "");
    EXPECT_EQ(qt::absolute_path("/a b"), "/a b");
    EXPECT_EQ(qt::absolute_path("-rf"), cwd + "/-rf");
    EXPECT_EQ(qt::absolute_path("x/y.txt"), cwd + "/x/y.txt");
}

// Names that a shell, an option parser or a line-based reader would get wrong.
const char* const kAwkwardNames[] = {"plain", "with space", "quote'and\"double", "semi;colon", "$(touch pwned)",
                                     "-leading", "new\nline", "`touch pwned`"};

std::string wait_and_read(const std::string& path) {
    test::wait_for([&] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; }, 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return test::read_bytes(path);
}

TEST(QtLauncher, ProgramsRunInTheRootWithTheirPathAloneAndNothingWaits) {
    ProgramFolder dir;
    const std::string script = "#!/bin/sh\nprintf '%s|%s|%s' \"$(pwd)\" \"$#\" \"$0\" > \"$0.out\"\n";
    qt::DesktopLauncher launcher;
    for (const char* name : kAwkwardNames) {
        const std::string path = dir.write(name, script);
        ::chmod(path.c_str(), 0755);
        launcher.open(path);
        EXPECT_EQ(wait_and_read(path + ".out"), "/|0|" + path) << name;
    }
    // A relative name is the current folder's file, also one that starts with '-'.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.dir());
    launcher.open("-leading");
    std::filesystem::current_path(old);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_FALSE(std::filesystem::exists("/pwned"));
    // Started detached: no child of ours is left to reap, not even a zombie.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(QtLauncher, OtherFilesGoToTheOpenerAsOneAbsoluteArgument) {
    ProgramFolder dir;
    const std::string log = dir.file("opener.log");
    const std::string opener =
        dir.write("fake-open", "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$#\" \"$1\" >> '" + log + "'\n");
    ::chmod(opener.c_str(), 0755);
    qt::DesktopLauncher launcher;
    launcher.opener = opener;
    std::string expected;
    for (const char* name : kAwkwardNames) {
        const std::string path = dir.write(std::string(name) + ".txt", "a document");  // no execute bit
        launcher.open(path);
        expected += "/|1|" + path + "\n";
        ASSERT_TRUE(test::wait_for([&] { return test::read_bytes(log) == expected; }, 5000)) << name;
    }
    dir.write("sub folder/inside", "x");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.dir());
    // One at a time: two openers started together may write in either order.
    launcher.open("-leading.txt");
    expected += "/|1|" + dir.file("-leading.txt") + "\n";
    EXPECT_TRUE(test::wait_for([&] { return test::read_bytes(log) == expected; }, 5000)) << test::read_bytes(log);
    launcher.open("sub folder/");  // a folder opens like a document
    std::filesystem::current_path(old);
    expected += "/|1|" + dir.file("sub folder/") + "\n";
    EXPECT_TRUE(test::wait_for([&] { return test::read_bytes(log) == expected; }, 5000)) << test::read_bytes(log);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(QtTray, EveryMouseButtonOnTheIconIsAPress) {
    qt::QtTrayIcon tray;
    std::vector<int> presses;
    tray.MouseDown = [&](int button) { presses.push_back(button); };
    for (const auto why : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick,
                           QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Unknown})
        emit tray.icon()->activated(why);
    EXPECT_EQ(presses, (std::vector<int>{1, 2, 4, 1}));
    // A failing handler does not unwind into Qt.
    tray.MouseDown = [](int) { throw std::runtime_error("handler failed"); };
    emit tray.icon()->activated(QSystemTrayIcon::Trigger);

    tray.ToolTipText("Alarm (aktiverad)");
    EXPECT_EQ(tray.icon()->toolTip(), "Alarm (aktiverad)");
    tray.IconPicture(Picture::AppIcon);
    EXPECT_FALSE(tray.icon()->icon().isNull());
}

TEST(QtProgram, EndProgramTakesTheIconAwayAndLeavesTheLoopOnce) {
    qt::QtTrayIcon tray;
    tray.ShowIcon();
    int quits = 0;
    qt::QtWindowSystem windows(&tray, [&] { ++quits; });
    windows.endProgram();
    EXPECT_FALSE(tray.icon()->isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(windows.ended());
    windows.endProgram();
    EXPECT_EQ(quits, 1);
}

// A widget that counts its paints.
struct Painted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A step that waits for the first drawing runs from the event loop once the
// window shown has been painted, and only once; one whose window system has
// gone never runs.
TEST(QtProgram, AStepAfterTheFirstDrawingRunsOnceAndGoesWithItsWindowSystem) {
    using std::chrono::milliseconds;
    Painted window;
    window.resize(100, 100);
    auto windows = std::make_unique<qt::QtWindowSystem>(nullptr, [] {});
    std::vector<int> runs;  // the window's paints at each run
    window.show();
    windows->afterFirstDrawing(milliseconds(1000), [&] { runs.push_back(window.paints); });
    EXPECT_TRUE(runs.empty()) << "not while it is asked for";
    ASSERT_TRUE(test::wait_for([&] { return !runs.empty(); }, 2000));
    EXPECT_GE(runs[0], 1);
    bool gone_ran = false;
    windows->afterFirstDrawing(milliseconds(50), [&] { gone_ran = true; });
    windows.reset();
    QTest::qWait(1200);  // past both steps' latest
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(gone_ran);
}

TEST(QtProgram, ProgramDirectoryIsTheExecutablesFolder) {
    EXPECT_EQ(qt::program_directory(), QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace
}  // namespace ringvaka
