// The installed-or-portable rule. Paths here are POSIX paths whenever the
// layout is an installed one: the Windows program's folder never ends in a
// "bin" beside a "share\ringvaka", so it is always a portable copy.
#include "storage/places.h"

#include <string_view>

#include "storage/filesystem.h"

namespace ringvaka {
namespace {

// The folder without trailing slashes ("/" stays "/").
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/usr/bin" -> "/usr", "/bin" -> "", or nothing when the last part is not "bin".
bool prefix_of(const std::string& programDirectory, std::string& prefix) {
    const std::string dir = without_trailing_slashes(programDirectory);
    const std::string_view bin = "/bin";
    if (dir.size() < bin.size() || dir.compare(dir.size() - bin.size(), bin.size(), bin) != 0) return false;
    prefix = dir.substr(0, dir.size() - bin.size());
    return true;
}

}  // namespace

ProgramPlaces program_places(const LayoutFacts& facts) {
    std::string prefix;
    if (facts.programDirectory.empty() || facts.programDirectory.front() != '/' ||
        !prefix_of(facts.programDirectory, prefix))
        return ProgramPlaces(facts.programDirectory);
    const std::string data = prefix + "/share/ringvaka";
    if (!fs::is_folder(data)) return ProgramPlaces(facts.programDirectory);

    // A relative $XDG_CONFIG_HOME is invalid and is ignored, as an unset one.
    std::string config = without_trailing_slashes(facts.configHome);
    if (config.empty() || config.front() != '/') {
        std::string home = without_trailing_slashes(facts.home);
        if (home == "/") home.clear();
        config = home + "/.config";
    }
    return ProgramPlaces(config + "/ringvaka", data, true);
}

}  // namespace ringvaka
