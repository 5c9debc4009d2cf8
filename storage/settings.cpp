// setup.ini, path.ini and the file-presence test. The platform's own parts
// are behind storage/filesystem.h.
#include "storage/settings.h"

#include <string_view>
#include <utility>

#include "core/tecken.h"
#include "storage/filesystem.h"
#include "storage/saving.h"

namespace ringvaka {
namespace {

constexpr const char* kSetupIni = "setup.ini";
constexpr const char* kPathIni = "path.ini";
constexpr const char* kAlarmWav = "alarm.wav";

// Reads a file line by line. A line ends at a carriage return, and a line
// feed right after it is skipped; the last line may end at the end of the
// file. A line feed on its own is an ordinary character.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line's bytes, or nothing at the end of the file.
    std::optional<std::string_view> next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        const auto cr = bytes_.find('\r', pos_);
        const auto end = cr == std::string_view::npos ? bytes_.size() : cr;
        const std::string_view line = bytes_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < bytes_.size()) {
            ++pos_;  // the carriage return
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        }
        return line;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The presence tests of reading take a failed listing like a found file: the
// read that follows then decides.
bool present(const std::string& path) { return fil_finns(path).kind != FileAnswer::NotFound; }

// Whether a line is well-formed UTF-8 with at least one character of more
// than one byte.
bool utf8_beyond_ascii(std::string_view line) {
    bool beyond = false;
    for (std::size_t i = 0; i < line.size();) {
        const Tecken t = läs_tecken(line, i);
        if (!t.giltigt) return false;
        beyond = beyond || t.längd > 1;
        i += t.längd;
    }
    return beyond;
}

// The files are in the 8-bit code page, as they have always been. A text
// that the code page cannot hold (a folder named in Cyrillic or Greek) is
// written in UTF-8 instead, so the setting survives a restart; a text with
// bytes that are not UTF-8 goes through the code page as before. When read,
// a line that is UTF-8 with a character beyond ASCII is taken as UTF-8; any
// other line is in the code page, so every file written before reads as it
// did, except a code-page line that happens to be well-formed UTF-8 too
// (such as "Ã©", which reads as "é"): that takes a letter with an accent
// directly followed by one or two signs such as '©', '°' or '’' and nothing
// else outside ASCII that is not UTF-8, which paths, times and counts
// hardly ever hold.
std::string line_of(const std::string& text) {
    if (auto ansi = fs::to_ansi_exactly(text)) return *ansi + "\r\n";
    if (utf8_beyond_ascii(text)) return text + "\r\n";
    return fs::to_ansi(text) + "\r\n";
}

std::string text_of(std::string_view line) {
    return utf8_beyond_ascii(line) ? std::string(line) : fs::from_ansi(line);
}

// Writes a settings file into its folder; an installed program's per-user
// folder is made at its first save.
bool save(const ProgramPlaces& platser, const char* namn, const std::string& bytes) {
    if (platser.create) fs::make_private_folders(platser.settings);
    return fs::replace_bytes(i_programmappen(platser.settings, namn), bytes);
}

}  // namespace

char sökvägsavgränsare() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string i_programmappen(const std::string& programmapp, const std::string& namn) {
    return programmapp + sökvägsavgränsare() + namn;
}

FileAnswer fil_finns(const std::string& sökväg) {
    // No name in the file system holds a NUL character; the system calls
    // would see only the part before it and answer for another file.
    if (sökväg.empty() || sökväg.find('\0') != std::string::npos) return {FileAnswer::NotFound, 0};
    return fs::list_pattern(sökväg);
}

void läs_inställningar(const ProgramPlaces& platser, StoredFields& fält) {
    const std::string setup = i_programmappen(platser.settings, kSetupIni);
    if (present(setup)) {
        // A file that cannot be opened reads like an empty one: every read
        // fails and every field gets the (empty) line buffer.
        const std::string bytes = fs::read_bytes(setup).value_or(std::string());
        LineReader reader(bytes);
        std::string buffer;
        std::string* const fields[] = {&fält.ljud, &fält.tid, &fält.upprepa, &fält.intervall};
        for (std::size_t i = 0; i < 4; ++i) {
            if (const auto line = reader.next()) buffer = text_of(*line);
            if (i < 3) {
                *fields[i] = buffer;
            } else {
                *fields[i] = std::move(buffer);
            }
        }
    }
    // The default sound: built from the folder and the name, not from what
    // the listing returned.
    const std::string alarm = i_programmappen(platser.sound, kAlarmWav);
    if (fält.ljud.empty() && present(alarm)) fält.ljud = alarm;
}

bool spara_inställningar(const ProgramPlaces& platser, const StoredFields& fält) {
    const std::string bytes =
        line_of(fält.ljud) + line_of(fält.tid) + line_of(fält.upprepa) + line_of(fält.intervall);
    return save(platser, kSetupIni, bytes);
}

std::optional<std::string> läs_sökväg(const ProgramPlaces& platser) {
    const std::string path = i_programmappen(platser.settings, kPathIni);
    if (!present(path)) return std::nullopt;
    std::string mapp;
    if (const auto bytes = fs::read_bytes(path)) {
        LineReader reader(*bytes);
        if (const auto line = reader.next()) mapp = text_of(*line);
    }
    return mapp;
}

bool spara_sökväg(const ProgramPlaces& platser, const std::string& mapp) {
    return save(platser, kPathIni, line_of(mapp));
}

}  // namespace ringvaka
