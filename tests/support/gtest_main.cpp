// The main() of the test programs that need no event loop of their own.
//
// On Windows the narrow arguments come in the ANSI code page, so a test
// filter holding a name such as "NästaKlocktid" would match no test at all
// and the program would report success having run nothing. The filter is
// taken from the wide command line instead, as UTF-8, the encoding the test
// names are written in.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    int wide_count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &wide_count);
    std::vector<std::string> utf8;
    std::vector<char*> args;
    if (wide) {
        for (int i = 0; i < wide_count; ++i) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string s(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
            if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
            utf8.push_back(std::move(s));
        }
        LocalFree(wide);
        for (std::string& s : utf8) args.push_back(s.data());
        args.push_back(nullptr);
        argc = wide_count;
        argv = args.data();
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
