#include "services/services.h"

#include "services/steg.h"

namespace ringvaka {

void spela_ljud(SoundService& sound, const std::string& path) {
    if (path.empty()) return;
    sound.play(path);
}

bool starts_as_program(std::string_view first_bytes) {
    constexpr std::string_view elf("\x7F" "ELF", 4);
    return first_bytes.substr(0, 4) == elf || first_bytes.substr(0, 2) == "#!";
}

void starta_fil(Launcher& launcher, const std::string& path) { launcher.open(path); }

void TrayIcon::raiseMouseDown(int button) noexcept {
    if (!MouseDown) return;
    // Nothing may unwind into the platform's tray code: a failure ends the
    // handler, and a programming error is reported, as for any step.
    steg([&] { MouseDown(button); });
}

}  // namespace ringvaka
