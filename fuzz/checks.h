// Properties of the alarm core checked on arbitrary input. Each run_* takes
// raw bytes, feeds them to the core and throws CheckFailed when a property
// does not hold. The libFuzzer targets call them (an escaping exception is a
// crash there), and the unit tests replay the committed corpora through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace ringvaka::fuzz {

struct CheckFailed : std::logic_error {
    using std::logic_error::logic_error;
};

void run_talvarde(const std::uint8_t* data, std::size_t size);
void run_heltal(const std::uint8_t* data, std::size_t size);
void run_las_klocktid(const std::uint8_t* data, std::size_t size);
void run_nasta_klocktid(const std::uint8_t* data, std::size_t size);
void run_alarm(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the name of its corpus folder
    void (*run)(const std::uint8_t*, std::size_t);
};
inline constexpr Target kTargets[] = {
    {"fuzz_talvarde", run_talvarde},
    {"fuzz_heltal", run_heltal},
    {"fuzz_las_klocktid", run_las_klocktid},
    {"fuzz_nasta_klocktid", run_nasta_klocktid},
    {"fuzz_alarm", run_alarm},
};

}  // namespace ringvaka::fuzz
