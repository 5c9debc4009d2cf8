// Everything the form logic needs from the platform, handed in by the
// backend's main() (or a test).
#pragma once

#include <string>

#include "core/alarm.h"
#include "core/program_info.h"
#include "services/services.h"
#include "storage/places.h"
#include "ui/view.h"

namespace ringvaka::ui {

struct Environment {
    WindowSystem& windows;
    SoundService& sound;
    Launcher& launcher;
    TrayIcon& tray;
    Clock& clock;
    FilePresenceTest fil_finns;    // storage's fil_finns, or a fake
    ProgramPlaces places;          // where setup.ini, path.ini and alarm.wav are
    int versionMajor = program::version_major;  // the About window's "Version: 2.0"
    int versionMinor = program::version_minor;
};

}  // namespace ringvaka::ui
