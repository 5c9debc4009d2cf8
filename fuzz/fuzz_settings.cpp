// Any bytes as setup.ini and path.ini: reading never fails, and what is read,
// saved and read again is what was read the first time.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "storage/settings.h"

namespace {

const std::string& program_folder() {
    static const std::string folder = [] {
        std::filesystem::path made;
        // create_directory returns false for a path that already exists, and the loop then tries
        // another name. The folder is therefore new and holds nothing from an earlier run.
        for (int i = 0;; ++i) {
            made = std::filesystem::temp_directory_path() /
                   ("ringvaka-fuzz-" + std::to_string(std::rand()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(made)) break;
        }
        return made.string();
    }();
    // Registered after folder is built, so at exit this runs before folder is destroyed and can
    // still read the path. The error_code keeps a failed removal from throwing.
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

// Truncates what the previous input left. The stream closes on return, so the bytes are written
// before anything reads them.
void put(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(std::filesystem::path(program_folder()) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ringvaka;
    const std::string& folder = program_folder();
    put("setup.ini", data, size);
    put("path.ini", data, size);

    StoredFields first;
    läs_inställningar(folder, first);
    const auto mapp = läs_sökväg(folder);
    if (!mapp) std::abort();  // path.ini is there

    // The saves come after both first reads. The check compares two readings, so the saved bytes
    // may differ from the input.
    if (!spara_inställningar(folder, first)) std::abort();
    if (!spara_sökväg(folder, *mapp)) std::abort();

    StoredFields again;
    läs_inställningar(folder, again);
    if (!(again == first)) std::abort();
    if (läs_sökväg(folder) != mapp) std::abort();
    return 0;
}
