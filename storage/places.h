// Where the program keeps setup.ini and path.ini and finds its default sound
// alarm.wav. A copy of the program in a folder of its own (the build folder,
// a copy on a stick, the Windows program wherever it is) keeps all three
// beside itself. A program installed into a prefix (its folder is
// <prefix>/bin and <prefix>/share/ringvaka/ exists) cannot write beside
// itself: it keeps the two settings files per user in the XDG configuration
// folder and takes the sound from <prefix>/share/ringvaka/. The layout alone
// decides, never write permission: root may write anywhere.
#pragma once

#include <string>
#include <utility>

namespace ringvaka {

struct ProgramPlaces {
    // A portable copy: everything beside the program in programDirectory.
    // (Not explicit: a folder is all a portable copy or a test needs to say.)
    ProgramPlaces(std::string programDirectory)  // NOLINT(google-explicit-constructor)
        : settings(programDirectory), sound(std::move(programDirectory)) {}
    ProgramPlaces(std::string settingsFolder, std::string soundFolder, bool createSettingsFolder)
        : settings(std::move(settingsFolder)), sound(std::move(soundFolder)), create(createSettingsFolder) {}

    std::string settings;  // holds setup.ini and path.ini
    std::string sound;     // holds the default sound alarm.wav
    bool create = false;   // a save makes the settings folder first (mode 0700) when it is missing
    friend bool operator==(const ProgramPlaces&, const ProgramPlaces&) = default;
};

// The facts of the running program that the rule looks at, gathered by the
// backend.
struct LayoutFacts {
    std::string programDirectory;  // the folder of the executable, absolute
    std::string configHome;        // $XDG_CONFIG_HOME as set, empty when unset
    std::string home;              // the user's home folder
};

// The places for a program with these facts; looks at the file system only
// to see whether <prefix>/share/ringvaka is a folder.
ProgramPlaces program_places(const LayoutFacts& facts);

}  // namespace ringvaka
