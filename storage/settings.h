// The two settings files, setup.ini and path.ini, and the file-presence test.
// Their folders are passed in (storage/places.h says which they are), so a
// copy of the program anywhere keeps its settings beside itself, an installed
// one keeps them per user, and tests use temporary folders. Texts are UTF-8
// in memory and the 8-bit code page on disk; a text the code page cannot
// hold is kept in UTF-8 (see settings.cpp).
#pragma once

#include <optional>
#include <string>

#include "core/alarm.h"
#include "storage/places.h"

namespace ringvaka {

// The four stored fields of the main window.
struct StoredFields {
    std::string ljud = "";          // txtljud
    std::string tid = "10:00";      // txttid
    std::string upprepa = "20";     // txtupprepa
    std::string intervall = "1";    // txtintervall
    friend bool operator==(const StoredFields&, const StoredFields&) = default;
};

// The platform's path separator: '\' on Windows, '/' elsewhere.
char sökvägsavgränsare();

// programmapp + separator + name.
std::string i_programmappen(const std::string& programmapp, const std::string& namn);

// The file-presence test: the path is a file pattern ('*' and '?' in its last
// part); folders and hidden (and, on Windows, system) entries never match.
FileAnswer fil_finns(const std::string& sökväg);

// Reads setup.ini into the fields, then applies the default-sound rule with
// the alarm.wav of places.sound. Never fails and never shows anything.
void läs_inställningar(const ProgramPlaces& platser, StoredFields& fält);

// Writes the four fields to setup.ini, making a missing per-user settings
// folder first (places.create). Saved as storage/saving.h says: the old file
// is replaced only once the new one is complete on disk, or, where a new file
// cannot take its place (a folder that takes no new file, a second name), the
// file itself is rewritten; a read-only file keeps its content, and so does a
// read-only folder that holds no setup.ini yet.
// Returns whether the new text is in place (the caller may ignore it).
bool spara_inställningar(const ProgramPlaces& platser, const StoredFields& fält);

// The browse dialog's remembered folder, or nothing when path.ini is absent.
std::optional<std::string> läs_sökväg(const ProgramPlaces& platser);

// Stores the browse dialog's folder in path.ini, replaced like setup.ini.
bool spara_sökväg(const ProgramPlaces& platser, const std::string& mapp);

}  // namespace ringvaka
