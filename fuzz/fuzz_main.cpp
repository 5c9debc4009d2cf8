// One libFuzzer entry point per target; the build picks the check with
// RINGVAKA_FUZZ_RUN (see fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ringvaka::fuzz::RINGVAKA_FUZZ_RUN(data, size);
    return 0;
}
