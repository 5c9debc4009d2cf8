// Writes Ringvaka's default alarm sound, alarm.wav: a soft two-tone chime
// (A5 then F5, played twice) of 1.8 seconds, PCM 16-bit mono at 22050 Hz.
//
// Usage: tonegen OUTPUT.wav
//
// The build runs this on the build host, also when it cross-compiles the
// program, so only the standard library is used. The output depends on
// nothing but this file: no clock, no random numbers, no locale.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kLengthSeconds = 1.8;
constexpr double kPeakDbfs = -6.0;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;      // seconds from the beginning
    double frequency;  // Hz
    double level;      // relative loudness
};

// Ding-dong, ding-dong: the second pair a little softer, ringing out at the end.
constexpr std::array<Note, 4> kNotes{{
    {0.00, 880.00, 1.00},
    {0.28, 698.46, 0.90},
    {0.70, 880.00, 0.85},
    {0.98, 698.46, 0.80},
}};

struct Partial {
    double multiple;  // of the note's frequency
    double level;
    double decay;     // time constant in seconds; higher partials die sooner
};

constexpr std::array<Partial, 4> kPartials{{
    {1.0, 1.00, 0.50},
    {2.0, 0.35, 0.28},
    {3.0, 0.14, 0.18},
    {4.0, 0.06, 0.12},
}};

constexpr double kAttackSeconds = 0.006;   // each note's fade-in
constexpr double kFadeOutSeconds = 0.080;  // the end of the whole sound

// A smooth 0 -> 1 ramp over [0, 1] (raised cosine); keeps every edge click-free.
double ramp(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

std::vector<std::int16_t> synthesise() {
    const auto count = static_cast<std::size_t>(std::lround(kLengthSeconds * kSampleRate));
    std::vector<double> mix(count, 0.0);

    for (const Note& note : kNotes) {
        const auto first = static_cast<std::size_t>(std::lround(note.start * kSampleRate));
        for (std::size_t i = first; i < count; ++i) {
            const double t = static_cast<double>(i - first) / kSampleRate;
            double value = 0.0;
            for (const Partial& p : kPartials) {
                value += p.level * std::exp(-t / p.decay) *
                         std::sin(2.0 * kPi * note.frequency * p.multiple * t);
            }
            mix[i] += note.level * ramp(t / kAttackSeconds) * value;
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const double left = static_cast<double>(count - 1 - i) / kSampleRate;
        mix[i] *= ramp(left / kFadeOutSeconds);
    }

    double peak = 0.0;
    for (double v : mix) peak = std::fmax(peak, std::fabs(v));
    const double gain = peak > 0.0 ? std::pow(10.0, kPeakDbfs / 20.0) * 32767.0 / peak : 0.0;

    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * gain));
    }
    return samples;
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A canonical 44-byte RIFF/WAVE header followed by little-endian samples.
std::string wave_file(const std::vector<std::int16_t>& samples) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bits = 16;
    constexpr std::uint16_t block_align = channels * bits / 8;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * block_align);

    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    put32(out, 36 + data_bytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * block_align);
    put16(out, block_align);
    put16(out, bits);
    out += "data";
    put32(out, data_bytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: tonegen OUTPUT.wav\n";
        return 2;
    }
    const std::string path = argv[1];
    const std::string bytes = wave_file(synthesise());

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "tonegen: cannot create " << path << '\n';
        return 1;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        // Leave no half-written sound behind for the build to pick up.
        std::cerr << "tonegen: cannot write " << path << '\n';
        std::remove(path.c_str());
        return 1;
    }
    return 0;
}
