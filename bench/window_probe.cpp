// Measures the desktop program from the outside, on a running X server:
//   start-to-window  exec to the MapNotify of the top-level window "Ringvaka",
//                    once per run, each run from a fresh copy of the program folder;
//   memory           VmRSS and Pss of the last run, some seconds after its window appeared;
//   wakeups          context switches of all the program's threads and the CPU time it
//                    used over a span, in these states: idle with the window shown
//                    (the focus on a button; in a text box while the caret blinks,
//                    and after it has come to rest), idle and hidden, armed and
//                    hidden; each hidden state over the span right after hiding
//                    and over the span after that.
// The states are reached with xdotool clicks at the positions the main
// window's control table gives: into the time field and then the close box
// (idle, hidden), a press on the tray icon, "Aktivera" and "Stäng" (armed,
// hidden).
//
//   window_probe --program PATH --wav PATH [--runs N] [--settle S] [--span S]
//                [--tray X,Y] [--threads] [--sway]
// With --sway the display is sway's, on Wayland: the window is the one the
// compositor reports first for the started process (a "new" window event on
// its IPC socket, $SWAYSOCK, which sway sends when the window is mapped: at
// its first frame), and only start and memory are measured (--span 0).
// Prints "key value" lines on stdout; --threads adds each thread's share of the
// wakeups on stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/caret_time.h"
#include "bench/command_line.h"
#include "storage/settings.h"
#include "ui/forms.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using ringvaka::bench::die;

struct Options {
    std::string program;
    std::string wav;
    int runs = 7;
    double settle = 3.0;  // seconds from the window to the memory reading
    double span = 60.0;   // seconds per wakeup state
    int trayX = 12, trayY = 12;
    bool threads = false;
    bool sway = false;
};

Options parse(int argc, char** argv) {
    Options o;
    ringvaka::bench::CommandLine("window_probe")
        .text("--program", o.program)
        .text("--wav", o.wav)
        .number("--runs", o.runs)
        .seconds("--settle", o.settle)
        .seconds("--span", o.span)
        .option("--tray",
                [&o](const std::string& v) {
                    if (std::sscanf(v.c_str(), "%d,%d", &o.trayX, &o.trayY) != 2) die("--tray wants X,Y");
                })
        .flag("--threads", o.threads)
        .flag("--sway", o.sway)
        .parse(argc, argv);
    if (o.program.empty()) die("--program is required");
    if (o.runs < 1) die("--runs must be at least 1");
    if (o.sway && o.span > 0) die("--sway measures start and memory only: give --span 0");
    return o;
}

// ---- X ----

std::string window_title(Display* d, Window w) {
    static const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Errors for windows that vanish between an event and a query are expected.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// Waits for the next MapNotify (mapped = true) or UnmapNotify of a top-level
// window titled "Ringvaka", up to the deadline.
std::optional<Window> wait_for(Display* d, bool mapped, Clock::time_point deadline, Clock::time_point* when) {
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            const auto now = Clock::now();
            Window w = 0;
            if (mapped && ev.type == MapNotify) w = ev.xmap.window;
            if (!mapped && ev.type == UnmapNotify) w = ev.xunmap.window;
            if (w && window_title(d, w) == "Ringvaka") {
                if (when) *when = now;
                return w;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

// The centre of a control of the main window, on the screen.
std::pair<int, int> control_centre(Display* d, Window w, ringvaka::ui::ControlId id) {
    const auto& spec = ringvaka::ui::kFrmmain;
    const auto& c = spec.at(id);
    int x = c.left / 15 + c.width / 15 / 2;
    int y = c.top / 15 + c.height / 15 / 2;
    if (const auto* frame = spec.parent(c)) {
        x += frame->left / 15;
        y += frame->top / 15;
    }
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
    return {rx + x, ry + y};
}

// How many pixels of the control's rectangle are the armed status's green.
int green_pixels(Display* d, Window w, ringvaka::ui::ControlId id) {
    const auto& c = ringvaka::ui::kFrmmain.at(id);
    auto [cx, cy] = control_centre(d, w, id);
    const int width = c.width / 15, height = c.height / 15;
    XImage* img = XGetImage(d, DefaultRootWindow(d), cx - width / 2, cy - height / 2, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!img) return 0;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((XGetPixel(img, x, y) & 0xffffff) == 0x008000) ++n;
    XDestroyImage(img);
    return n;
}

// What a window manager does for the close box.
void close_box(Display* d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

void run_and_wait(const std::vector<std::string>& argv) {
    const pid_t pid = ::fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("failed: " + argv[0] + " " + argv[1]);
}

void click(int x, int y) {
    run_and_wait({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    // Park the pointer where no window of ours is, so no hover effect stays.
    run_and_wait({"xdotool", "mousemove", "1000", "700"});
}

// ---- sway ----

// sway's IPC (the i3 protocol): "i3-ipc", the payload's length and the
// message type, both 32-bit in the machine's order, then the payload.
class SwayEvents {
public:
    SwayEvents() {
        const char* path = std::getenv("SWAYSOCK");
        if (!path || !*path) die("--sway: SWAYSOCK is not set");
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            die(std::string("cannot connect to sway at ") + path);
        send(kSubscribe, R"(["window"])");
        std::uint32_t type = 0;
        const std::string reply = receive(&type, Clock::now() + std::chrono::seconds(5));
        if (type != kSubscribe || reply.find("true") == std::string::npos) die("sway refused the subscription");
    }
    ~SwayEvents() { ::close(fd_); }
    SwayEvents(const SwayEvents&) = delete;
    SwayEvents& operator=(const SwayEvents&) = delete;

    // Waits for the "new" window event of process pid, up to the deadline.
    bool wait_new(pid_t pid, Clock::time_point deadline, Clock::time_point* when) {
        for (;;) {
            std::uint32_t type = 0;
            const std::string event = receive(&type, deadline);
            const auto now = Clock::now();
            if (event.empty() && now >= deadline) return false;
            if (type == kWindowEvent && string_field(event, "change") == "new" && number_field(event, "pid") == pid) {
                if (when) *when = now;
                return true;
            }
        }
    }

private:
    static constexpr std::uint32_t kSubscribe = 2;
    static constexpr std::uint32_t kWindowEvent = 0x80000003;

    void send(std::uint32_t type, const std::string& payload) {
        std::string m = "i3-ipc";
        const auto length = static_cast<std::uint32_t>(payload.size());
        m.append(reinterpret_cast<const char*>(&length), 4);
        m.append(reinterpret_cast<const char*>(&type), 4);
        m += payload;
        if (::write(fd_, m.data(), m.size()) != static_cast<ssize_t>(m.size())) die("cannot write to sway");
    }
    // One message, or "" when the deadline passed first.
    std::string receive(std::uint32_t* type, Clock::time_point deadline) {
        char header[14];
        if (!read_all(header, sizeof header, deadline)) return "";
        if (std::memcmp(header, "i3-ipc", 6) != 0) die("sway sent something that is not an IPC message");
        std::uint32_t length = 0;
        std::memcpy(&length, header + 6, 4);
        std::memcpy(type, header + 10, 4);
        std::string payload(length, '\0');
        if (length && !read_all(payload.data(), length, Clock::now() + std::chrono::seconds(5)))
            die("sway's message ended early");
        return payload;
    }
    bool read_all(char* to, std::size_t n, Clock::time_point deadline) {
        while (n > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            const ssize_t got = ::read(fd_, to, n);
            if (got <= 0) die("sway closed its IPC socket");
            to += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
    // The first value of a key in the event's JSON: enough for "change" and
    // "pid", which the event holds once each.
    static std::string raw_field(const std::string& json, const std::string& key) {
        auto at = json.find("\"" + key + "\"");
        if (at == std::string::npos) return "";
        at = json.find(':', at);
        if (at == std::string::npos) return "";
        at = json.find_first_not_of(" \t\n", at + 1);
        if (at == std::string::npos) return "";
        const auto end = json.find_first_of(",}\n", at);
        return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    static std::string string_field(const std::string& json, const std::string& key) {
        std::string v = raw_field(json, key);
        while (!v.empty() && (v.back() == ' ' || v.back() == '"')) v.pop_back();
        if (!v.empty() && v.front() == '"') v.erase(0, 1);
        return v;
    }
    static long number_field(const std::string& json, const std::string& key) {
        return std::strtol(raw_field(json, key).c_str(), nullptr, 10);
    }

    int fd_ = -1;
};

// ---- /proc ----

struct ThreadCount {
    std::string name;
    long long switches = 0;
    long long cpu_ns = 0;  // time on a CPU, from schedstat
};

// Voluntary + nonvoluntary context switches per thread id.
std::map<int, ThreadCount> switches(pid_t pid) {
    std::map<int, ThreadCount> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = ::opendir(dir.c_str());
    if (!tasks) return out;
    while (dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(dir + "/" + e->d_name + "/status");
        ThreadCount t;
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0) t.name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                t.switches += std::stoll(line.substr(line.find(':') + 1));
        }
        std::ifstream schedstat(dir + "/" + e->d_name + "/schedstat");
        schedstat >> t.cpu_ns;
        out[std::atoi(e->d_name)] = t;
    }
    ::closedir(tasks);
    return out;
}

// utime + stime of the whole process, in clock ticks.
long long cpu_ticks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

long long kb_field(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
    return -1;
}

// Other processes that map Qt's core library: Pss shares its pages with them.
int qt_sharers(pid_t self) {
    int n = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    while (dirent* e = ::readdir(proc)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0 || pid == self) continue;
        std::ifstream maps(std::string("/proc/") + e->d_name + "/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libQt6Core.so") != std::string::npos) {
                ++n;
                break;
            }
    }
    ::closedir(proc);
    return n;
}

// ---- the program ----

struct Program {
    fs::path folder;
    pid_t pid = -1;
};

// A fresh program folder: the executable, alarm.wav, and a setup.ini whose
// alarm time lies twelve hours away, so no measurement ever hears a ring.
fs::path make_folder(const Options& o) {
    char tmpl[] = "/tmp/ringvaka-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) die("mkdtemp failed");
    const fs::path folder = tmpl;
    fs::copy_file(o.program, folder / "ringvaka");
    fs::permissions(folder / "ringvaka", fs::perms::owner_all);
    ringvaka::StoredFields fields;
    if (!o.wav.empty()) {
        fs::copy_file(o.wav, folder / "alarm.wav");
        fields.ljud = (folder / "alarm.wav").string();
    }
    const std::time_t t = std::time(nullptr) + 12 * 3600;
    std::tm local{};
    ::localtime_r(&t, &local);
    char tid[8];
    std::snprintf(tid, sizeof tid, "%02d:%02d", local.tm_hour, local.tm_min);
    fields.tid = tid;
    if (!ringvaka::spara_inställningar(folder.string(), fields)) die("could not write setup.ini");
    return folder;
}

pid_t start(const fs::path& exe) {
    const pid_t pid = ::fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void stop(Program& p) {
    if (p.pid > 0) {
        ::kill(p.pid, SIGKILL);
        ::waitpid(p.pid, nullptr, 0);
        p.pid = -1;
    }
    std::error_code ec;
    fs::remove_all(p.folder, ec);
}

void sleep_s(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Context switches per minute and CPU milliseconds over the span. The
// threads are read ten times a second, so that one which ends during the span
// still counts: with what it did until the last reading, and one wakeup more
// for its end.
void measure_state(const Options& o, pid_t pid, const char* key) {
    struct Seen {
        ThreadCount first, last;
        bool born = false;  // started during the span
        bool ended = false;
    };
    std::map<int, Seen> seen;
    for (const auto& [tid, t] : switches(pid)) seen[tid] = Seen{t, t};
    const long long cpu0 = cpu_ticks(pid);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.span));
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto now = switches(pid);
        for (auto& [tid, s] : seen)
            if (!now.count(tid)) s.ended = true;
        for (const auto& [tid, t] : now) {
            auto it = seen.find(tid);
            if (it == seen.end()) {
                ThreadCount zero{t.name, 0, 0};
                seen[tid] = Seen{zero, t, true};
            } else {
                it->second.last = t;
            }
        }
    }
    const long long cpu1 = cpu_ticks(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    long long total = 0, cpu_ns = 0;
    std::vector<std::pair<long long, std::string>> per_thread;
    for (const auto& [tid, s] : seen) {
        const long long d = s.last.switches - s.first.switches + (s.ended ? 1 : 0);
        total += d;
        cpu_ns += s.last.cpu_ns - s.first.cpu_ns;
        per_thread.emplace_back(d, s.last.name + " (" + std::to_string(tid) + (s.born ? ", started" : "") +
                                       (s.ended ? ", ended" : "") + ")");
    }
    const double tick_ms = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::printf("%s.wakeups_per_min %.1f\n", key, static_cast<double>(total) * 60.0 / seconds);
    std::printf("%s.cpu_ms %.0f\n", key, static_cast<double>(cpu1 - cpu0) * tick_ms);
    std::printf("%s.oncpu_ms %.2f\n", key, static_cast<double>(cpu_ns) / 1e6);
    std::printf("%s.span_s %.1f\n", key, seconds);
    std::fflush(stdout);
    if (o.threads) {
        std::sort(per_thread.rbegin(), per_thread.rend());
        for (const auto& [n, name] : per_thread)
            std::fprintf(stderr, "  %s: %lld switches, %s\n", key, n, name.c_str());
    }
}

}  // namespace

// The memory readings of a program running for some seconds.
void print_memory(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::printf("rss_kb %lld\n", kb_field(proc + "/status", "VmRSS:"));
    std::printf("pss_kb %lld\n", kb_field(proc + "/smaps_rollup", "Pss:"));
    std::printf("uss_kb %lld\n", kb_field(proc + "/smaps_rollup", "Private_Clean:") +
                                     kb_field(proc + "/smaps_rollup", "Private_Dirty:"));
    std::printf("qt_sharers %d\n", qt_sharers(pid));
    std::fflush(stdout);
}

// Start and memory on sway.
int probe_sway(const Options& o) {
    SwayEvents sway;
    Program p;
    for (int run = 1; run <= o.runs; ++run) {
        p.folder = make_folder(o);
        const auto t0 = Clock::now();
        p.pid = start(p.folder / "ringvaka");
        Clock::time_point mapped;
        if (!sway.wait_new(p.pid, t0 + std::chrono::seconds(20), &mapped)) {
            stop(p);
            die("sway reported no window of the program");
        }
        std::printf("start_ms %.1f\n", std::chrono::duration<double, std::milli>(mapped - t0).count());
        std::fflush(stdout);
        if (run == o.runs) {
            sleep_s(o.settle);
            print_memory(p.pid);
        }
        stop(p);
    }
    return 0;
}

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    if (o.sway) return probe_sway(o);
    Display* d = XOpenDisplay(nullptr);
    if (!d) die("cannot open the display");
    XSetErrorHandler(ignore_x_errors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    Program p;
    for (int run = 1; run <= o.runs; ++run) {
        p.folder = make_folder(o);
        XSync(d, True);  // forget the events of earlier runs
        const auto t0 = Clock::now();
        p.pid = start(p.folder / "ringvaka");
        Clock::time_point mapped;
        const auto w = wait_for(d, true, t0 + std::chrono::seconds(20), &mapped);
        if (!w) {
            stop(p);
            die("no window titled Ringvaka appeared");
        }
        std::printf("start_ms %.1f\n", std::chrono::duration<double, std::milli>(mapped - t0).count());
        std::fflush(stdout);
        if (run < o.runs) {
            stop(p);
            continue;
        }

        // The last run stays for memory and wakeups.
        sleep_s(o.settle);
        print_memory(p.pid);
        if (o.span <= 0) break;

        // Shown as a window manager would leave it: with the keyboard focus
        // (which sits on Avsluta at first).
        XSetInputFocus(d, *w, RevertToPointerRoot, CurrentTime);
        XFlush(d);
        sleep_s(0.5);
        measure_state(o, p.pid, "shown");

        // The focus in the time field: the caret blinks from the click until
        // it rests (its span ends before that), then stays shown and still.
        auto [tx, ty] = control_centre(d, *w, ringvaka::ui::kFrmmain.id("txttid"));
        const auto clicked = Clock::now();
        click(tx, ty);
        sleep_s(0.5);
        const auto rests = clicked + ringvaka::qt::caret_blink_time;
        Options blinking = o;
        blinking.span = std::min(o.span, std::chrono::duration<double>(rests - Clock::now()).count() - 0.5);
        measure_state(blinking, p.pid, "caret");
        std::this_thread::sleep_until(rests + std::chrono::seconds(1));
        measure_state(o, p.pid, "caret_rest");

        // Hidden the hard way: a click wakes the caret, then the close box.
        // A hidden window must not go on blinking.
        click(tx, ty);
        sleep_s(0.5);
        close_box(d, *w);
        if (!wait_for(d, false, Clock::now() + std::chrono::seconds(5), nullptr))
            die("the close box did not hide the window");
        sleep_s(1);
        // The first minute after hiding holds Qt's clean-up after the last
        // repaint (its painting threads end, its pixmap cache empties); the
        // next is the state as it stays.
        measure_state(o, p.pid, "hidden_first");
        measure_state(o, p.pid, "hidden");

        // Back through the tray icon, arm, hide again.
        click(o.trayX, o.trayY);
        const auto again = wait_for(d, true, Clock::now() + std::chrono::seconds(5), nullptr);
        if (!again) die("the tray icon did not show the window");
        sleep_s(0.5);
        XSetInputFocus(d, *again, RevertToPointerRoot, CurrentTime);
        auto [ax, ay] = control_centre(d, *again, ringvaka::ui::kFrmmain.id("cmdaktivera"));
        click(ax, ay);
        sleep_s(0.5);
        // The armed display writes its status in green.
        std::printf("armed_shown %d\n", green_pixels(d, *again, ringvaka::ui::kFrmmain.id("lblaktiv")) > 0 ? 1 : 0);
        auto [sx, sy] = control_centre(d, *again, ringvaka::ui::kFrmmain.id("cmdstäng"));
        click(sx, sy);
        if (!wait_for(d, false, Clock::now() + std::chrono::seconds(5), nullptr)) die("Stäng did not hide the window");
        sleep_s(1);
        measure_state(o, p.pid, "armed_first");
        measure_state(o, p.pid, "armed");
    }
    stop(p);
    XCloseDisplay(d);
    return 0;
}
