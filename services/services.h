// The system services the windows use: the sound, the shell launch, the tray
// icon and the clock. An interface each; platform/qt and platform/win32 give
// one implementation per platform, and tests give fakes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/klocktid.h"

namespace ringvaka {

// Plays a WAV file once, asynchronously; a new sound replaces one still
// playing; a file that cannot be played gives silence (never a default sound).
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void play(const std::string& path) = 0;
};

// Opens a file with its associated program, or runs it when it is a program:
// no verb, no parameters, the working folder the root of the system drive.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void open(const std::string& path) = 0;
};

// The pictures the program shows; there is one, the application icon.
enum class Picture { AppIcon };

// The icon in the notification area.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    virtual void ToolTipText(const std::string& text) = 0;  // hover text, at once
    virtual void IconPicture(Picture picture) = 0;          // image, at once
    virtual void ShowIcon() = 0;                            // put the icon in the tray
    // Whether the desktop has a notification area at all right now.
    virtual bool available() const = 0;
    // Raised for a press of any mouse button on the icon (the argument is the
    // button: 1 left, 2 right, 4 middle).
    std::function<void(int button)> MouseDown;
    // What a backend calls for a press: runs MouseDown, if set, as a step
    // (services/steg.h): a failure of the handler ends there and never
    // unwinds into the event loop; a programming error is reported.
    void raiseMouseDown(int button) noexcept;
};

// The hour and minute of the local time of day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockTime now() = 0;
};

// Whether a file that starts with these bytes is a program that the system
// starts by itself: an ELF executable or a script naming its interpreter
// ("#!"). Any other file is a document for its associated program, whatever
// its permissions say: on many file systems every file may be executed.
bool starts_as_program(std::string_view first_bytes);

// Plays the sound; an empty path plays nothing and calls nothing.
void spela_ljud(SoundService& sound, const std::string& path);
// Opens the file through the launcher.
void starta_fil(Launcher& launcher, const std::string& path);

}  // namespace ringvaka
