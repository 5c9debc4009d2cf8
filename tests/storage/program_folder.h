// A temporary program folder for the storage tests, removed afterwards, with
// helpers to place and read files byte for byte. Paths are UTF-8 texts, as
// the program holds them.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "storage/settings.h"

namespace ringvaka::test {

inline std::filesystem::path u8path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

class ProgramFolder {
public:
    ProgramFolder() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            root_ = base / ("ringvaka-storage-" + std::to_string(rd()));
            if (std::filesystem::create_directory(root_)) break;
        }
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    }
    ~ProgramFolder() {
        std::error_code ec;
        // Give back every permission taken away by a test, then remove it all.
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder as the program is given it.
    std::string dir() const { return utf8_of(root_); }
    // A file in it, named the way the program names it.
    std::string path(const std::string& name) const { return i_programmappen(dir(), name); }
    std::filesystem::path fs_path(const std::string& relative) const {
        return root_ / u8path(relative);
    }

    void write(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(fs_path(relative), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::optional<std::string> read(const std::string& relative) const {
        std::ifstream in(fs_path(relative), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void mkdir(const std::string& relative) const { std::filesystem::create_directories(fs_path(relative)); }
    // The names in the folder itself.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root_))
            out.insert(utf8_of(e.path().filename()));
        return out;
    }

private:
    std::filesystem::path root_;
};

}  // namespace ringvaka::test
