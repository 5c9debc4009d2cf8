// The measuring programs' command lines: "--name value" options and bare
// "--flag"s, each read into a variable of its own. An unknown option, one
// without its value or a number that is none ends the program with
// "PROGRAM: what" on stderr and exit status 1, as die() does for anything a
// probe cannot measure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ringvaka::bench {

inline std::string& program_name() {
    static std::string name = "probe";
    return name;
}

[[noreturn]] inline void die(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_name().c_str(), why.c_str());
    std::exit(1);
}

class CommandLine {
public:
    explicit CommandLine(const char* program) { program_name() = program; }

    CommandLine& text(const char* name, std::string& into) {
        return option(name, [&into](const std::string& v) { into = v; });
    }
    CommandLine& number(const char* name, int& into) {
        return option(name, [&into, name](const std::string& v) { into = static_cast<int>(read(name, v)); });
    }
    CommandLine& seconds(const char* name, double& into) {
        return option(name, [&into, name](const std::string& v) { into = read(name, v); });
    }
    CommandLine& flag(const char* name, bool& into) {
        options_.push_back({name, false, [&into](const std::string&) { into = true; }});
        return *this;
    }
    // An option whose value the caller reads itself.
    CommandLine& option(const char* name, std::function<void(const std::string&)> set) {
        options_.push_back({name, true, std::move(set)});
        return *this;
    }

    void parse(int argc, char** argv) const {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            const Option* found = nullptr;
            for (const Option& o : options_)
                if (a == o.name) found = &o;
            if (!found) die("unknown option " + a);
            if (found->takesValue && i + 1 >= argc) die("missing value after " + a);
            found->set(found->takesValue ? argv[++i] : "");
        }
    }

private:
    struct Option {
        std::string name;
        bool takesValue;
        std::function<void(const std::string&)> set;
    };
    static double read(const char* name, const std::string& v) {
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        if (v.empty() || *end) die(std::string(name) + " wants a number, not " + v);
        return d;
    }
    std::vector<Option> options_;
};

}  // namespace ringvaka::bench
