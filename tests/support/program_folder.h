// A temporary program folder: a fresh empty folder under the system's
// temporary folder, removed with everything in it afterwards (permissions a
// test took away are given back first). Names and paths are UTF-8 texts, as
// the program holds them; a relative name may use '/' on every platform.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace ringvaka::test {

std::filesystem::path u8path(const std::string& utf8);
std::string utf8_of(const std::filesystem::path& p);

// The whole content of a file, or empty when it cannot be read.
std::string read_bytes(const std::string& path);

// A RIFF/WAVE header and a little silence: enough for anything that looks at
// a sound file's start.
std::string tiny_wav();

class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder as the program is given it, in the platform's own form.
    std::string dir() const { return utf8_of(root_); }
    const std::filesystem::path& root() const { return root_; }
    // A file or folder in it, as the program names it.
    std::string file(const std::string& relative) const { return utf8_of(fs_path(relative)); }
    std::filesystem::path fs_path(const std::string& relative) const;

    // Places the bytes, making the folders on the way; returns the file's path.
    std::string write(const std::string& relative, const std::string& bytes, bool executable = false) const;
    std::optional<std::string> read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void mkdir(const std::string& relative) const;
    // The names in the folder itself.
    std::set<std::string> names() const;

private:
    std::filesystem::path root_;
};

}  // namespace ringvaka::test
