// The system services on Linux: sound through PulseAudio, launching through
// a detached process (the program itself, or xdg-open for any other file),
// the tray icon through QSystemTrayIcon, and the local clock.
#pragma once

#include <QIcon>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "services/services.h"
#include "storage/places.h"

class QSystemTrayIcon;

namespace ringvaka::qt {

// The picture as an icon, at every size the build renders it (16 to 256
// pixels), so that each place takes an image made for its size in device
// pixels.
QIcon picture_icon(Picture picture);

// Whether the path names a regular file that starts like a WAV file: "RIFF",
// four bytes, "WAVE". Never blocks, also not on a FIFO.
bool is_riff_wave(const std::string& path);

// Plays WAV files of any encoding libsndfile decodes through a PulseAudio
// server (or PipeWire's PulseAudio service), on a thread of its own that is
// started, with both libraries loaded, at the first sound. play() never
// waits for the server. Missing libraries, no audio server, a file that is
// no WAV: silence.
class PulseSound : public SoundService {
public:
    PulseSound();
    ~PulseSound() override;  // stops a playing sound and lets the audio go
    PulseSound(const PulseSound&) = delete;
    PulseSound& operator=(const PulseSound&) = delete;
    void play(const std::string& path) override;

private:
    class Player;
    std::unique_ptr<Player> player_;
};

// The absolute form of a path to hand to another program: a relative path is
// taken from the current folder, so that it never reads as an option.
std::string absolute_path(const std::string& path);

// Starts a file: a program (a file this user may execute that starts as one,
// see starts_as_program) runs itself, any other path is opened with xdg-open. The working folder is "/", nothing is
// passed but the path (never through a shell), and nothing is waited for.
class DesktopLauncher : public Launcher {
public:
    void open(const std::string& path) override;
    // The opener for non-programs; tests point it at a fake.
    std::string opener = "xdg-open";
};

// The icon in the notification area. Qt's tray icon is made when it is first
// shown: making it asks the session bus for a StatusNotifierWatcher and waits
// for the answer, registering it waits for the host, and on an XEmbed tray
// showing it makes a window of its own. At start that comes after the
// windows' first drawing (frmmain's load sequence waits for it).
class QtTrayIcon : public QObject, public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    void ToolTipText(const std::string& text) override;
    void IconPicture(Picture picture) override;
    void ShowIcon() override;
    bool available() const override;
    void remove();  // takes the icon away (at the program's end)
    QSystemTrayIcon* icon();  // made now if it was not yet

private:
    QSystemTrayIcon* icon_ = nullptr;
    QString toolTip_;
    std::optional<Picture> picture_;
};

// Hour and minute of the local time.
class LocalClock : public Clock {
public:
    ClockTime now() override;
};

// The folder of the running executable, from /proc/self/exe.
std::string program_directory();

// What storage's program_places() decides by: the program's folder, the
// user's $XDG_CONFIG_HOME and home folder.
LayoutFacts layout_facts();

}  // namespace ringvaka::qt
