// Launching, the tray icon, the clock and the program's folder on Linux.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSystemTrayIcon>

#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/qt/qt_services.h"
#include "services/programming_error.h"

namespace ringvaka::qt {

QIcon picture_icon(Picture picture) {
    switch (picture) {
        case Picture::AppIcon: {
            // The build keeps each size as pixels ready to show (icon_pixels):
            // no PNG is decoded, and no image-format plugin is asked about one.
            static const QIcon icon = [] {
                QIcon i;
                for (int size : {RINGVAKA_ICON_SIZES}) {
                    const QResource pixels(QStringLiteral(":/ringvaka/ringvaka-%1.argb").arg(size));
                    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
                    if (pixels.compressionAlgorithm() != QResource::NoCompression ||
                        pixels.size() != image.sizeInBytes())
                        throw ProgrammingError("the " + std::to_string(size) + " px icon is not in the program");
                    std::memcpy(image.bits(), pixels.data(), static_cast<std::size_t>(image.sizeInBytes()));
                    i.addPixmap(QPixmap::fromImage(std::move(image)));
                }
                return i;
            }();
            return icon;
        }
    }
    throw ProgrammingError("no picture " + std::to_string(static_cast<int>(picture)), errors::kWrongKind);
}

std::string absolute_path(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return "./" + path;
    const std::string folder = cwd;
    return (folder == "/" ? "" : folder) + "/" + path;
}

namespace {

// Whether the path names a program to run itself: a regular file that this
// user may execute and that starts as a program does. Never blocks, also
// not on a FIFO.
bool is_program(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // One that may be run but not read: only the system can tell what it is.
    if (fd < 0) return true;
    char head[4];
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return starts_as_program(std::string_view(head, got));
}

// The file that runs for a command name: the name itself when it holds a
// '/', else the first executable file of that name on $PATH.
std::string find_command(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const auto colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

// Runs the program with the arguments in "/", detached: it is the child of
// a child that ends at once, so nobody here waits for it and no zombie
// stays. It gets standard input, output and error and no other descriptor of
// ours, whatever a library opened without close-on-exec. Between the fork
// and the exec only calls that are safe in the child of a threaded process.
void start_detached(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    sigset_t all, old;
    sigfillset(&all);
    // No signal handler of the program's may run in the children.
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::close_range(3, ~0U, 0);
            if (::chdir("/") == 0) ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
}

}  // namespace

void DesktopLauncher::open(const std::string& path) {
    if (path.empty()) return;
    const std::string full = absolute_path(path);
    // A program that fails to start (say, its interpreter is missing) is
    // not then handed to the opener: nothing else happens.
    if (is_program(full))
        start_detached(full, {});
    else
        start_detached(find_command(opener), {full});
}

// Where the desktop hosts icons over the session bus (StatusNotifierItem),
// Qt gives Activate as Trigger, SecondaryActivate as MiddleClick and
// ContextMenu as Context; on an XEmbed tray each button's press. The icon has
// no menu, so a host has no menu of ours to open on a right press; where its
// rules let it, it asks for ContextMenu instead, which shows the window like
// the other buttons. Xfce's panel does not: it hands a right press only to an
// icon's own menu and otherwise opens its own.
QtTrayIcon::QtTrayIcon() = default;

QSystemTrayIcon* QtTrayIcon::icon() {
    if (icon_) return icon_;
    icon_ = new QSystemTrayIcon;
    icon_->setToolTip(toolTip_);
    if (picture_) icon_->setIcon(picture_icon(*picture_));
    QObject::connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        int button = 1;
        switch (why) {
            case QSystemTrayIcon::Context: button = 2; break;
            case QSystemTrayIcon::MiddleClick: button = 4; break;
            case QSystemTrayIcon::Trigger:
            case QSystemTrayIcon::DoubleClick: button = 1; break;
            default: return;
        }
        raiseMouseDown(button);
    });
    return icon_;
}

QtTrayIcon::~QtTrayIcon() { delete icon_; }

void QtTrayIcon::ToolTipText(const std::string& text) {
    toolTip_ = QString::fromStdString(text);
    if (icon_) icon_->setToolTip(toolTip_);
}

void QtTrayIcon::IconPicture(Picture picture) {
    const QIcon pixels = picture_icon(picture);  // an unknown picture is refused now, not later
    picture_ = picture;
    if (icon_) icon_->setIcon(pixels);
}

void QtTrayIcon::ShowIcon() { icon()->show(); }

bool QtTrayIcon::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayIcon::remove() {
    if (icon_) icon_->hide();
}

ClockTime LocalClock::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&t, &local);
    return ClockTime{local.tm_hour, local.tm_min};
}

std::string program_directory() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string exe(buffer, static_cast<std::size_t>(n));
    const auto slash = exe.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

LayoutFacts layout_facts() {
    LayoutFacts facts;
    facts.programDirectory = program_directory();
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) facts.configHome = config;
    if (const char* home = std::getenv("HOME"); home && *home) {
        facts.home = home;
    } else if (const struct passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        facts.home = user->pw_dir;
    }
    return facts;
}

}  // namespace ringvaka::qt
