/*
 * Gives a test its own directory on disk and carries UTF-8 names to and from native paths. The
 * constructor settles root_, which stays fixed afterwards; fs_path joins relative names onto it,
 * and write, read, exists and mkdir reach the disk through that join. Texts enter through u8path
 * and leave through utf8_of, so tests need not handle the platform's own encoding. The destructor
 * undoes permission changes before deleting, since a locked folder could not be emptied.
 */
#include "support/program_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#define RINGVAKA_GETPID _getpid
#else
#include <unistd.h>
#define RINGVAKA_GETPID getpid
#endif

namespace ringvaka::test {

namespace stdfs = std::filesystem;

// The char8_t copy marks the bytes as UTF-8; a path made straight from a std::string is read in
// the ANSI code page on Windows.
stdfs::path u8path(const std::string& utf8) { return stdfs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string utf8_of(const stdfs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(u8path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string tiny_wav() {
    std::string w = "RIFF";
    // The explicit length keeps the three NUL bytes; without it the string would end after the
    // first byte. The whole result is 4 + 4 + 8 + 28 = 44 bytes.
    w += std::string("\x24\x00\x00\x00", 4);
    w += "WAVEfmt ";
    return w + std::string(28, '\0');
}

ProgramFolder::ProgramFolder() {
    static int counter = 0;
    std::random_device rd;
    // On Windows the name holds a space and a letter outside ASCII, as a
    // user's folder may; the Win32 program converts such paths on every call.
#ifdef _WIN32
    const std::string prefix = "ringvaka test \u00e5 ";
#else
    const std::string prefix = "ringvaka-";
#endif
    const stdfs::path base = stdfs::temp_directory_path();
    for (;;) {
        root_ = base / u8path(prefix + std::to_string(RINGVAKA_GETPID()) + "-" + std::to_string(++counter) + "-" +
                              std::to_string(rd() % 1000000));
        // create_directory returns false when the folder already exists, so a leftover is never
        // adopted and the next counter value is tried. Other failures throw.
        if (stdfs::create_directory(root_)) break;
    }
    stdfs::permissions(root_, stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::group_exec |
                                  stdfs::perms::others_read | stdfs::perms::others_exec);
}

ProgramFolder::~ProgramFolder() {
    std::error_code ec;
    for (auto it = stdfs::recursive_directory_iterator(root_, ec);
         !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
        // Runs before increment descends into the entry, so a locked subfolder can still be
        // entered. Symlinks are skipped because permissions would follow them and change the
        // target, perhaps outside root_.
        if (!it->is_symlink()) stdfs::permissions(it->path(), stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    }
    stdfs::permissions(root_, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    stdfs::remove_all(root_, ec);
}

stdfs::path ProgramFolder::fs_path(const std::string& relative) const {
    // An absolute argument would replace root_ in the join, so callers must pass relative names.
    return (root_ / u8path(relative)).make_preferred();
}

std::string ProgramFolder::write(const std::string& relative, const std::string& bytes, bool executable) const {
    const stdfs::path p = fs_path(relative);
    stdfs::create_directories(p.parent_path());
    {
        // The inner block closes the stream, so the bytes are flushed before the mode changes or
        // the caller opens the file.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (executable) {
        std::error_code ec;
        stdfs::permissions(p, stdfs::perms::owner_exec | stdfs::perms::group_exec | stdfs::perms::others_exec,
                           stdfs::perm_options::add, ec);
    }
    return utf8_of(p);
}

std::optional<std::string> ProgramFolder::read(const std::string& relative) const {
    std::ifstream in(fs_path(relative), std::ios::binary);
    // Tells a file that cannot be opened (nullopt) from an empty one (an empty string), which
    // read_bytes does not.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ProgramFolder::exists(const std::string& relative) const {
    std::error_code ec;
    return stdfs::exists(fs_path(relative), ec);
}

void ProgramFolder::mkdir(const std::string& relative) const { stdfs::create_directories(fs_path(relative)); }

std::set<std::string> ProgramFolder::names() const {
    std::set<std::string> out;
    for (const auto& e : stdfs::directory_iterator(root_)) out.insert(utf8_of(e.path().filename()));
    return out;
}

}  // namespace ringvaka::test
