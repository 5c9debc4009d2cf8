// Measures a Windows program under Wine from the outside, on a running X
// server with a window manager:
//   start-to-window  exec of "wine PROGRAM" to the MapNotify of its X window
//                    titled "Ringvaka" (the window manager's frame around it
//                    mapped too), each run from a fresh program folder;
//   memory           VmRSS of the last run, some seconds after its window appeared;
//   wakeups          context switches of the program's own threads (not
//                    wineserver's) per minute over a span, in these states:
//                    idle and shown; with --driver also idle and hidden
//                    ("Stäng"), then armed and hidden (a second start:
//                    "Aktivera", "Stäng"), pressed through the tests' driver.
//
//   wine_probe --program EXE [--arg ARG] [--wav PATH] [--driver EXE]
//              [--runs N] [--settle S] [--span S] [--timer-span S]
// --timer-span: the armed span (default --span), long enough for whole ticks.
// Prints "key value" lines on stdout. WINEPREFIX and DISPLAY come from the
// environment; the caller keeps a wineserver running, so that each start
// finds a warm one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/command_line.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using ringvaka::bench::die;

struct Options {
    std::string program, arg, wav, driver;
    int runs = 7;
    double settle = 3.0;
    double span = 0.0;
    double timerSpan = -1.0;
};

Options parse(int argc, char** argv) {
    Options o;
    ringvaka::bench::CommandLine("wine_probe")
        .text("--program", o.program)
        .text("--arg", o.arg)
        .text("--wav", o.wav)
        .text("--driver", o.driver)
        .number("--runs", o.runs)
        .seconds("--settle", o.settle)
        .seconds("--span", o.span)
        .seconds("--timer-span", o.timerSpan)
        .parse(argc, argv);
    if (o.program.empty()) die("--program is required");
    if (o.runs < 1) die("--runs must be at least 1");
    // The driver runs in the program's folder.
    if (!o.driver.empty()) o.driver = fs::absolute(o.driver).string();
    return o;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

std::string title_of(Display* d, Window w) {
    char* name = nullptr;
    std::string t;
    if (XFetchName(d, w, &name) && name) {
        t = name;
        XFree(name);
    }
    return t;
}

bool viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Waits until a window titled "Ringvaka" is mapped and viewable. Every new
// top-level window is watched itself, so its MapNotify arrives also after a
// window manager has put it into a frame.
std::optional<Window> wait_for_window(Display* d, Clock::time_point deadline, Clock::time_point* when) {
    const int fd = ConnectionNumber(d);
    std::vector<Window> mapped;
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == CreateNotify) {
                XSelectInput(d, ev.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
            } else if (ev.type == MapNotify) {
                mapped.push_back(ev.xmap.window);
            }
        }
        // A window counts once it is titled and viewable, in whichever order
        // its title, its map and its frame's map come.
        for (Window w : mapped) {
            if (title_of(d, w) == "Ringvaka" && viewable(d, w)) {
                *when = Clock::now();
                return w;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 5)));
    }
}

long long kb_field(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
    return -1;
}

// Context switches of each thread of the process.
std::map<int, long long> switches(pid_t pid) {
    std::map<int, long long> out;
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(task.c_str());
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string status = task + "/" + e->d_name + "/status";
        const long long v = kb_field(status, "voluntary_ctxt_switches:");
        const long long n = kb_field(status, "nonvoluntary_ctxt_switches:");
        if (v >= 0 && n >= 0) out[std::atoi(e->d_name)] = v + n;
    }
    ::closedir(dir);
    return out;
}

fs::path make_folder(const Options& o) {
    char tmpl[] = "/tmp/ringvaka-wine-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) die("mkdtemp failed");
    const fs::path folder = tmpl;
    fs::copy_file(o.program, folder / "ringvaka.exe");
    std::string ljud;
    if (!o.wav.empty()) {
        fs::copy_file(o.wav, folder / "alarm.wav");
        ljud = "Z:" + (folder / "alarm.wav").string();
        for (char& c : ljud)
            if (c == '/') c = '\\';
    }
    // The alarm twelve hours away: no measurement ever hears a ring.
    const std::time_t t = std::time(nullptr) + 12 * 3600;
    std::tm local{};
    ::localtime_r(&t, &local);
    char tid[8];
    std::snprintf(tid, sizeof tid, "%02d:%02d", local.tm_hour, local.tm_min);
    std::ofstream(folder / "setup.ini", std::ios::binary) << ljud << "\r\n" << tid << "\r\n20\r\n1\r\n";
    return folder;
}

pid_t start(const fs::path& folder, const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid, const fs::path& folder) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void sleep_s(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

void drive(const Options& o, const fs::path& folder, const std::string& caption) {
    const pid_t pid = start(folder, {"wine", o.driver, "click", caption});
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("the driver could not press " + caption);
}

// Context switches per minute of the program's own threads over the span,
// read ten times a second so that a thread that ends during it still counts.
void measure(double span, pid_t pid, const char* key) {
    std::map<int, std::pair<long long, long long>> seen;  // first, last
    for (const auto& [tid, n] : switches(pid)) seen[tid] = {n, n};
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(span));
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto& [tid, n] : switches(pid)) {
            auto it = seen.find(tid);
            if (it == seen.end()) seen[tid] = {0, n};
            else it->second.second = n;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    long long total = 0;
    for (const auto& [tid, s] : seen) total += s.second - s.first;
    std::printf("%s.wakeups_per_min %.1f\n", key, static_cast<double>(total) * 60.0 / seconds);
    std::printf("%s.span_s %.1f\n", key, seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    Display* d = XOpenDisplay(nullptr);
    if (!d) die("cannot open the display");
    XSetErrorHandler(ignore_x_errors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    // Each run: start, wait for the window; the last one stays for memory
    // and the idle, shown span. With the driver: "Stäng" for idle and
    // hidden, then a second start for armed and hidden.
    const int starts = o.runs + (o.driver.empty() || o.span <= 0 ? 0 : 1);
    for (int run = 1; run <= starts; ++run) {
        const fs::path folder = make_folder(o);
        XSync(d, True);
        const auto t0 = Clock::now();
        std::vector<std::string> command{"wine", (folder / "ringvaka.exe").string()};
        if (!o.arg.empty()) command.push_back(o.arg);
        const pid_t pid = start(folder, command);
        Clock::time_point shown;
        if (!wait_for_window(d, t0 + std::chrono::seconds(30), &shown)) {
            stop(pid, folder);
            die("no window titled Ringvaka appeared");
        }
        if (run <= o.runs) {
            std::printf("start_ms %.1f\n", std::chrono::duration<double, std::milli>(shown - t0).count());
            std::fflush(stdout);
        }
        if (run < o.runs) {
            stop(pid, folder);
            continue;
        }
        sleep_s(o.settle);
        const std::string proc = "/proc/" + std::to_string(pid);
        if (run == o.runs) {
            std::ifstream comm(proc + "/comm");
            std::string name;
            std::getline(comm, name);
            std::printf("process %s\n", name.c_str());
            std::printf("rss_kb %lld\n", kb_field(proc + "/status", "VmRSS:"));
            std::fflush(stdout);
            if (o.span > 0) {
                measure(o.span, pid, "shown");
                if (!o.driver.empty()) {
                    drive(o, folder, "Stäng");
                    sleep_s(1);
                    measure(o.span, pid, "hidden");
                }
            }
        } else {
            drive(o, folder, "Aktivera");
            sleep_s(0.5);
            drive(o, folder, "Stäng");
            sleep_s(1);
            measure(o.timerSpan > 0 ? o.timerSpan : o.span, pid, "armed");
        }
        stop(pid, folder);
    }
    XCloseDisplay(d);
    return 0;
}
