// Every input kept in the fuzzers' corpora (seeds and the regress-* inputs of
// past crashes) runs through the same property checks as under the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace ringvaka::fuzz {

// Kept outside the unnamed namespace below, because argument lookup for Target searches
// ringvaka::fuzz itself and would not see it in there.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

namespace {

namespace fs = std::filesystem;

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, ReplaysWithoutAFailedCheck) {
    const fs::path dir = fs::path(RINGVAKA_FUZZ_CORPUS) / GetParam().name;
    std::error_code ec;
    // The overload with an error code reports a missing directory as false instead of throwing, so
    // a target without a corpus is skipped.
    if (!fs::is_directory(dir, ec)) GTEST_SKIP() << "no corpus at " << dir.string();
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        // Binary mode keeps line endings as stored; otherwise Windows would hand the check other
        // bytes.
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        SCOPED_TRACE(e.path().filename().string());
        try {
            // An empty file is a valid input: the size is 0 and data() may then be null.
            GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const CheckFailed& failed) {
            // Caught per file, so the remaining inputs still run after a failed check.
            ADD_FAILURE() << failed.what();
        }
        ++files;
    }
    // Unlike a missing directory, one without regular files is a failure.
    EXPECT_GT(files, 0) << "empty corpus " << dir.string();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ringvaka::fuzz
