// A tiny program for the launch test: writes the folder it was started in and
// the number of its arguments to probe.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char**) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring out = self;
    const std::wstring folder = out.substr(0, out.find_last_of(L'\\'));
    out = folder + L"\\probe.tmp";
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    FILE* f = _wfopen(out.c_str(), L"wb");
    if (!f) return 1;
    std::fprintf(f, "%s\narguments: %d\n", cwd, argc - 1);
    std::fclose(f);
    // Whole or not at all: the test waits for the name.
    return MoveFileW(out.c_str(), (folder + L"\\probe.txt").c_str()) ? 0 : 1;
}
