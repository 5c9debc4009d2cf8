// A small program for the launcher's tests: it appends its working folder,
// its argument count and its own path, as "cwd|count|path", to a file named
// after itself with ".ran" added.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return 1;
    const std::string self = argv[0];
    std::FILE* log = std::fopen((self + ".ran").c_str(), "a");
    if (!log) return 1;
    std::fprintf(log, "%s|%d|%s\n", cwd, argc - 1, self.c_str());
    return std::fclose(log) == 0 ? 0 : 1;
}
