// A small program for the launcher's tests: it appends its working folder,
// its argument count and its own path, as "cwd|count|path", to a file named
// after itself with ".ran" added, and writes the descriptors it was given
// beyond standard input, output and error, one "N -> target" a line, to a
// file named after itself with ".fds" added (empty when there were none).
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string inherited;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (e->d_name[0] == '.' || fd <= 2 || fd == ::dirfd(d)) continue;
            char target[PATH_MAX] = {};
            const std::string link = std::string("/proc/self/fd/") + e->d_name;
            if (::readlink(link.c_str(), target, sizeof target - 1) < 0) target[0] = '?';
            inherited += std::string(e->d_name) + " -> " + target + "\n";
        }
        ::closedir(d);
    }
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return 1;
    const std::string self = argv[0];
    std::FILE* log = std::fopen((self + ".ran").c_str(), "a");
    if (!log) return 1;
    std::fprintf(log, "%s|%d|%s\n", cwd, argc - 1, self.c_str());
    if (std::fclose(log) != 0) return 1;
    std::FILE* fds = std::fopen((self + ".fds").c_str(), "w");
    if (!fds) return 1;
    std::fputs(inherited.c_str(), fds);
    return std::fclose(fds) == 0 ? 0 : 1;
}
