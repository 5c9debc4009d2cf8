// Faults met by the running program, driven through the real Qt windows (on
// the offscreen platform), the real launcher and the real presence test,
// with a clock that the test sets tick by tick: a file to open that goes
// away before the ring, files at awkward paths opened at the ring, the clock
// set by hand while armed, a tick that comes late after a suspend, and texts
// too long for a text box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/window_system.h"
#include "storage/settings.h"
#include "support/program_folder.h"
#include "support/qt_events.h"
#include "support/recorders.h"
#include "ui/environment.h"
#include "ui/frmmain.h"
#include "ui/module1.h"

namespace ringvaka {
namespace {

using ui::frmmain;
using test::read_bytes;
using test::wait_for;

std::string hhmm(ClockTime t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.timme, t.minut);
    return text;
}

// The clock as the timer sees it: one time of day per tick, in order; the
// timer stops after the last one.
class TickClock : public Clock {
public:
    ClockTime now() override {
        if (next_ >= times_.size()) return times_.empty() ? ClockTime{} : times_.back();
        current = times_[next_++];
        if (next_ == times_.size() && timer) timer->stop();
        return current;
    }
    void run(std::vector<ClockTime> times) {
        times_ = std::move(times);
        next_ = 0;
        timer->start(0);  // one tick each time the event loop is idle
    }
    bool done() const { return next_ == times_.size() && !timer->isActive(); }
    QTimer* timer = nullptr;
    ClockTime current{};

private:
    std::vector<ClockTime> times_;
    std::size_t next_ = 0;
};

// Rings heard: the clock's time of day at each sound.
class RingLog : public SoundService {
public:
    explicit RingLog(const TickClock& clock) : clock_(clock) {}
    void play(const std::string&) override { rings.push_back(hhmm(clock_.current)); }
    std::vector<std::string> rings;

private:
    const TickClock& clock_;
};

// Any message box that opens is noted and closed, so that a message where
// none belongs fails the test instead of blocking it.
class MessageWatch {
public:
    MessageWatch() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        poll_.start(10);
    }
    std::vector<std::string> texts;

private:
    QTimer poll_;
};

// The real main window in a temporary program folder with a sound beside
// the program; launching through the real launcher.
struct Program {
    test::ProgramFolder dir;
    TickClock clock;
    RingLog sound{clock};
    qt::DesktopLauncher launcher;
    test::RecordingTray tray;
    qt::QtWindowSystem windows{nullptr, [] {}};
    ui::Environment env{windows, sound, launcher, tray, clock, fil_finns, dir.dir()};
    std::unique_ptr<ui::frmmain> main;
    MessageWatch messages;

    explicit Program(const std::string& repeats = "20") {
        dir.write("alarm.wav", std::string("RIFF\0\0\0\0WAVEfmt ", 16));
        main = ui::Module1(env);
        clock.timer = view().timer();
        view().setText(frmmain::txtupprepa, repeats);
    }
    qt::QtFormView& view() { return dynamic_cast<qt::QtFormView&>(main->view()); }
    std::string text(ui::ControlId control) { return view().text(control); }
    // Arms for the given alarm time; the timer is then driven tick by tick.
    void arm(const std::string& time, const std::string& file = "") {
        view().setText(frmmain::txttid, time);
        view().setText(frmmain::txtfil, file);
        main->cmdaktivera_Click();
        ASSERT_EQ(text(frmmain::lblaktiv), "Aktiverad") << "arming failed";
        clock.timer->stop();
    }
    void ticks(std::vector<ClockTime> times) {
        clock.run(std::move(times));
        EXPECT_TRUE(wait_for([&] { return clock.done(); }, 20000));
    }
};

// Every minute from one time of day to another (inclusive), one tick each.
std::vector<ClockTime> minutes(ClockTime from, ClockTime to) {
    std::vector<ClockTime> out;
    for (int m = from.timme * 60 + from.minut;; m = (m + 1) % (24 * 60)) {
        out.push_back({m / 60, m % 60});
        if (m == to.timme * 60 + to.minut) break;
    }
    return out;
}
std::vector<ClockTime> operator+(std::vector<ClockTime> a, const std::vector<ClockTime>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<std::string> ring_times(const std::string& first, int count) {
    std::vector<std::string> out;
    const int start = std::stoi(first.substr(0, 2)) * 60 + std::stoi(first.substr(3, 2));
    for (int i = 0; i < count; ++i) out.push_back(hhmm({(start + i) / 60 % 24, (start + i) % 60}));
    return out;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ------------------------------------------------------------ the clock

// The alarm at 10:00, 20 rings a minute apart, armed before 10:00. The clock
// is compared by hour and minute alone, so what a change of the clock does
// follows from which minutes the ticks see.
struct ClockCase {
    const char* what;
    std::vector<ClockTime> ticks;
    std::vector<std::string> rings;  // the time of day at each ring
};

TEST(ClockFaults, ClockSetByHandAndLateTicks) {
    const ClockCase cases[] = {
        {"clock forward an hour before the alarm: that day's run is skipped, the next day's rings",
         minutes({9, 50}, {9, 59}) + minutes({10, 59}, {9, 59}) + minutes({10, 0}, {10, 30}),
         ring_times("10:00", 20)},
        {"clock forward an hour in the middle of a run: the run stops where it was and goes on at that "
         "minute the next day",
         minutes({9, 59}, {10, 4}) + minutes({11, 5}, {10, 30}),
         ring_times("10:00", 5) + ring_times("10:05", 15)},
        {"clock back an hour after the run: the whole run rings again",
         minutes({9, 59}, {10, 25}) + minutes({9, 25}, {10, 25}),
         ring_times("10:00", 20) + ring_times("10:00", 20)},
        {"clock back an hour in the middle of a run: the run waits for its next minute",
         minutes({9, 59}, {10, 4}) + minutes({9, 4}, {10, 30}),
         ring_times("10:00", 20)},
        {"a suspend ending inside the alarm minute: the late tick still rings",
         minutes({9, 50}, {9, 59}) + std::vector<ClockTime>{{10, 0}} + minutes({10, 1}, {10, 30}),
         ring_times("10:00", 20)},
        {"a suspend over the alarm minute: nothing rings until that minute the next day",
         minutes({9, 50}, {9, 59}) + minutes({10, 1}, {9, 59}) + minutes({10, 0}, {10, 30}),
         ring_times("10:00", 20)},
        {"a suspend over a later ring of the run: the run waits for that minute the next day",
         minutes({9, 59}, {10, 2}) + minutes({10, 4}, {10, 2}) + minutes({10, 3}, {10, 30}),
         ring_times("10:00", 3) + ring_times("10:03", 17)},
        {"two ticks in one minute ring once",
         std::vector<ClockTime>{{9, 59}, {10, 0}, {10, 0}, {10, 1}, {10, 1}}, ring_times("10:00", 2)},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        program.arm("10:00");
        program.ticks(c.ticks);
        EXPECT_EQ(program.sound.rings, c.rings);
        EXPECT_EQ(program.text(frmmain::lblutfört), std::to_string(c.rings.size()));
        EXPECT_TRUE(program.messages.texts.empty());
    }
}

// With one ring a run, the next ring time never moves from the alarm time: a
// clock set back over it rings it again, and a second tick within the minute
// rings a second time.
TEST(ClockFaults, OneRingARunRingsAgainWhenTheClockGoesBack) {
    Program program("1");
    program.arm("10:00");
    program.ticks(minutes({9, 58}, {10, 1}) + minutes({9, 1}, {10, 1}) +
                  std::vector<ClockTime>{{10, 0}, {10, 0}});
    EXPECT_EQ(program.sound.rings, (std::vector<std::string>{"10:00", "10:00", "10:00", "10:00"}));
    EXPECT_EQ(program.text(frmmain::lbltidnästa), "10:00");
}

// ------------------------------------------------------------ the file to open

// A program at the path writes its working folder, its argument count and
// its own path to a file beside the test's folder.
std::string probe_script(const std::string& log) {
    return "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$#\" \"$0\" >> '" + log + "'\n";
}

// A fake opener, first on PATH, that notes its working folder and arguments.
class FakeOpener {
public:
    explicit FakeOpener(const test::ProgramFolder& dir) : log(dir.file("opened.log")) {
        std::filesystem::create_directory(dir.file("bin"));
        dir.write("bin/xdg-open",
                  "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$#\" \"$1\" >> '" + log + "'\n", true);
        const char* path = std::getenv("PATH");
        old_ = path ? path : "";
        ::setenv("PATH", (dir.file("bin") + ":" + old_).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", old_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;
    const std::string log;

private:
    std::string old_;
};

TEST(OpenFileFaults, AFileDeletedAfterArmingOpensNothingAndTheRingGoesOn) {
    Program program;
    FakeOpener opener(program.dir);
    const std::string ran = program.dir.file("ran.log");
    const std::string script = program.dir.write("alarm program", probe_script(ran), true);
    const std::string document = program.dir.write("notes.txt", "a document");
    for (const std::string& file : {script, document}) {
        SCOPED_TRACE(file);
        program.sound.rings.clear();
        program.arm("10:00", file);
        std::filesystem::remove(file);
        program.ticks({{9, 59}, {10, 0}, {10, 1}});
        EXPECT_EQ(program.sound.rings, (std::vector<std::string>{"10:00", "10:01"}));
        EXPECT_EQ(program.text(frmmain::lblutfört), "2");
        program.main->cmdavaktivera_Click();
    }
    QTest::qWait(300);  // time for anything started to write its line
    EXPECT_FALSE(std::filesystem::exists(ran));
    EXPECT_FALSE(std::filesystem::exists(opener.log));
    EXPECT_TRUE(program.messages.texts.empty());
}

// Names that a shell, an option parser or a line reader would take apart.
const char* const kAwkwardNames[] = {"with space",  "quote'and\"double", "semi;colon", "$(touch pwned)",
                                     "`touch pwned`", "-leading",        "new\nline",  "--help"};

TEST(OpenFileFaults, AwkwardPathsAreOpenedVerbatimAtTheFirstRing) {
    Program program;
    FakeOpener opener(program.dir);
    const std::string ran = program.dir.file("ran.log");
    std::string expected_ran, expected_opened;
    for (const char* name : kAwkwardNames) {
        SCOPED_TRACE(name);
        // A program is run itself, a document goes to the opener; both in
        // the root folder, with the path as the only argument.
        const std::string script = program.dir.write(std::string(name) + " program", probe_script(ran), true);
        const std::string document = program.dir.write(std::string(name) + ".txt", "a document");
        for (const std::string& file : {script, document}) {
            program.arm("10:00", file);
            program.ticks({{10, 0}, {10, 1}});
            program.main->cmdavaktivera_Click();
        }
        expected_ran += "/|0|" + script + "\n";
        expected_opened += "/|1|" + document + "\n";
        EXPECT_TRUE(wait_for([&] { return read_bytes(ran) == expected_ran; })) << read_bytes(ran);
        EXPECT_TRUE(wait_for([&] { return read_bytes(opener.log) == expected_opened; })) << read_bytes(opener.log);
    }
    // Only the first ring of each arming opened its file.
    QTest::qWait(200);
    EXPECT_EQ(read_bytes(ran), expected_ran);
    EXPECT_EQ(read_bytes(opener.log), expected_opened);
    EXPECT_FALSE(std::filesystem::exists(program.dir.file("pwned")));
    EXPECT_FALSE(std::filesystem::exists("/pwned"));
    EXPECT_TRUE(program.messages.texts.empty());
}

// Only a program runs itself; any other file opens through the opener,
// whatever its execute bit says (on many file systems every file has it), at
// "Testa fil" and at the ring alike. A program that cannot start is not
// handed to the opener either.
TEST(OpenFileFaults, OnlyAProgramRunsAnyOtherFileOpensThroughTheOpener) {
    Program program;
    FakeOpener opener(program.dir);
    const std::string elf = read_bytes(RINGVAKA_RUN_PROBE);
    ASSERT_EQ(elf.substr(0, 4), "\x7F" "ELF");
    enum Way { Runs, Opens, Nothing };
    struct Case {
        const char* name;
        std::string bytes;
        Way way;
    };
    const std::vector<Case> cases = {
        {"elf program", elf, Runs},
        {"script", "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$#\" \"$0\" >> \"$0.ran\"\n", Runs},
        {"doc.txt", "a document\n", Opens},
        {"empty", "", Opens},
        {"comment.sh", "# names no interpreter\ntouch \"$0.ran\"\n", Opens},
        {"short", "\x7F" "EL", Opens},
        {"missing interpreter", "#!/nonexistent/interpreter\n", Nothing},
    };
    std::string opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = program.dir.write(c.name, c.bytes, true);
        program.view().setText(frmmain::txtfil, file);
        program.main->cmdtestafil_Click();
        program.arm("10:00", file);
        program.ticks({{10, 0}});
        program.main->cmdavaktivera_Click();
        const std::string twice = "/|0|" + file + "\n/|0|" + file + "\n";
        if (c.way == Runs) {
            EXPECT_TRUE(wait_for([&] { return read_bytes(file + ".ran") == twice; })) << read_bytes(file + ".ran");
        }
        if (c.way == Opens) opened += "/|1|" + file + "\n/|1|" + file + "\n";
        EXPECT_TRUE(wait_for([&] { return read_bytes(opener.log) == opened; })) << read_bytes(opener.log);
    }
    QTest::qWait(300);  // time for anything started late to write its line
    EXPECT_EQ(read_bytes(opener.log), opened);
    for (const auto& c : cases) {
        if (c.way != Runs) {
            EXPECT_FALSE(program.dir.exists(std::string(c.name) + ".ran")) << c.name;
        }
    }
    EXPECT_TRUE(program.messages.texts.empty());
}

// A program opened at the first ring or by "Testa fil" gets standard input,
// output and error and none of the program's other descriptors, also those
// a library opened without close-on-exec (here a file and a pipe).
TEST(OpenFileFaults, AnOpenedProgramInheritsNoDescriptorOfTheProgram) {
    Program program;
    const std::string elf = read_bytes(RINGVAKA_RUN_PROBE);
    const std::string file = program.dir.write("opened program", elf, true);
    const int open_file = ::open(program.dir.file("alarm.wav").c_str(), O_RDONLY);
    int open_pipe[2] = {-1, -1};
    ASSERT_GE(open_file, 0);
    ASSERT_EQ(::pipe(open_pipe), 0);
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"Testa fil",
         [&] {
             program.view().setText(frmmain::txtfil, file);
             program.main->cmdtestafil_Click();
         }},
        {"the first ring",
         [&] {
             program.arm("10:00", file);
             program.ticks({{10, 0}});
             program.main->cmdavaktivera_Click();
         }},
    };
    int runs = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ++runs;
        ASSERT_TRUE(wait_for([&] {
            const std::string ran = read_bytes(file + ".ran");
            return static_cast<int>(std::count(ran.begin(), ran.end(), '\n')) == runs && program.dir.exists("opened program.fds");
        }));
        QTest::qWait(100);  // its list written and closed
        EXPECT_EQ(read_bytes(file + ".fds"), "");
        std::filesystem::remove(file + ".fds");
    }
    ::close(open_file);
    ::close(open_pipe[0]);
    ::close(open_pipe[1]);
}

// ------------------------------------------------------------ long texts

// A text box shows the beginning of a text too long for it, and gives back
// the whole text as long as the user leaves the box alone.
TEST(LongTextFaults, ATextBoxKeepsAProgramTextOfAnyLength) {
    Program program;
    auto* box = qobject_cast<QLineEdit*>(program.view().widget(frmmain::txtljud));
    ASSERT_NE(box, nullptr);
    const std::string four_bytes = "\xF0\x9F\x94\x94";  // one character, two UTF-16 units
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"just short enough", std::string(32767, 'a')},
        {"one too many", std::string(32768, 'a')},
        {"a megabyte", std::string(1 << 20, 'x')},
        {"a pair of units across the limit", std::string(32766, 'a') + four_bytes + "tail"},
        {"two-byte characters", [] {
             std::string s;
             for (int i = 0; i < 40000; ++i) s += "\xC3\xA5";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.view().setText(frmmain::txtljud, c.text);
        EXPECT_LE(box->text().size(), 32767);
        EXPECT_FALSE(box->text().isEmpty() || box->text().back().isHighSurrogate());
        EXPECT_EQ(program.view().text(frmmain::txtljud), c.text);
    }
    // Typed over, the box holds what the user typed.
    program.view().setText(frmmain::txtljud, std::string(50000, 'a'));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "/ljud/ring.wav");
    EXPECT_EQ(program.view().text(frmmain::txtljud), "/ljud/ring.wav");
    // And a short text set afterwards is not mistaken for the long one.
    program.view().setText(frmmain::txtljud, std::string(50000, 'b'));
    program.view().setText(frmmain::txtljud, "kort");
    EXPECT_EQ(program.view().text(frmmain::txtljud), "kort");
}

}  // namespace
}  // namespace ringvaka
