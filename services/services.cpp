#include "services/services.h"

namespace ringvaka {

void spela_ljud(SoundService& sound, const std::string& path) {
    if (path.empty()) return;
    sound.play(path);
}

void starta_fil(Launcher& launcher, const std::string& path) { launcher.open(path); }

}  // namespace ringvaka
