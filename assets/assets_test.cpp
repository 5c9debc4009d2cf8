// Checks the files the build generates: the alarm sound must be a WAV that the
// sound back ends accept and that sounds like a chime, and the icon files must
// hold the sizes and colour depth the window, the tray and the executable use.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

constexpr std::size_t kWavHeader = 44;

std::vector<int> wav_samples(const std::string& wav) {
    std::vector<int> s;
    for (std::size_t at = kWavHeader; at + 1 < wav.size(); at += 2) {
        s.push_back(static_cast<std::int16_t>(le(wav, at, 2)));
    }
    return s;
}

TEST(AlarmWav, HeaderDescribesTheDataThatFollows) {
    const std::string wav = read_file(RINGVAKA_TEST_WAV);
    ASSERT_GT(wav.size(), kWavHeader);

    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    EXPECT_EQ(wav.substr(12, 4), "fmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");

    struct Field { const char* name; std::size_t at; int bytes; std::uint32_t expected; };
    const Field fields[] = {
        {"riff size", 4, 4, static_cast<std::uint32_t>(wav.size() - 8)},
        {"fmt size", 16, 4, 16},
        {"format (PCM)", 20, 2, 1},
        {"channels", 22, 2, 1},
        {"sample rate", 24, 4, 22050},
        {"byte rate", 28, 4, 44100},
        {"block align", 32, 2, 2},
        {"bits per sample", 34, 2, 16},
        {"data size", 40, 4, static_cast<std::uint32_t>(wav.size() - kWavHeader)},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(le(wav, f.at, f.bytes), f.expected) << f.name;
    }
}

TEST(AlarmWav, IsAShortAudibleToneThatStartsAndEndsQuietly) {
    const std::vector<int> s = wav_samples(read_file(RINGVAKA_TEST_WAV));
    const double seconds = static_cast<double>(s.size()) / 22050.0;
    EXPECT_GE(seconds, 1.5);
    EXPECT_LE(seconds, 2.0);

    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    const double peak_dbfs = 20.0 * std::log10(peak / 32768.0);
    EXPECT_NEAR(peak_dbfs, -6.0, 0.5);

    // A sound that jumps from or to silence clicks on every ring.
    ASSERT_GE(s.size(), 2u);
    EXPECT_LE(std::abs(s.front()), 64);
    EXPECT_LE(std::abs(s.back()), 64);
    EXPECT_LE(std::abs(s[1] - s[0]), 256);
}

// A folder of this run's own: test runs of several build trees share the
// system's temporary folder.
std::filesystem::path own_temp_dir(const std::string& name) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::filesystem::path(testing::TempDir()) / (name + "." + std::to_string(stamp));
}

std::string tonegen(const std::string& args) {
    return std::string("\"") + RINGVAKA_TEST_TONEGEN + "\" " + args + " 2>/dev/null";
}

TEST(Tonegen, WritesTheSameFileEveryTime) {
    const auto dir = own_temp_dir("ringvaka_tonegen");
    std::filesystem::create_directories(dir);
    const auto again = dir / "again.wav";
    ASSERT_EQ(std::system(tonegen("\"" + again.string() + "\"").c_str()), 0);
    EXPECT_EQ(read_file(again), read_file(RINGVAKA_TEST_WAV));
    std::filesystem::remove_all(dir);
}

TEST(Tonegen, RefusesBadArgumentsWithoutLeavingAFile) {
    const auto dir = own_temp_dir("ringvaka_tonegen_bad");
    std::filesystem::create_directories(dir / "existing_folder");
    struct Case { const char* what; std::string args; };
    const Case cases[] = {
        {"no output named", ""},
        {"empty output name", "\"\""},
        {"two outputs", "a.wav b.wav"},
        {"folder missing", "\"" + (dir / "missing" / "x.wav").string() + "\""},
        {"output is a folder", "\"" + (dir / "existing_folder").string() + "\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(std::system(tonegen(c.args).c_str()), 0) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "existing_folder"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    std::filesystem::remove_all(dir);
}

// The icon the Win32 program loads for its window, tray and executable: the
// three classic 256-colour images for screens of 256 colours, and 32-bit ones
// with soft edges at those sizes and the other densities' (the 256 px one
// stored as a PNG, as the system reads it).
TEST(AppIcon, IcoHoldsTheClassicEightBitImagesAndTrueColourOnes) {
    const std::string ico = read_file(RINGVAKA_TEST_ICO);
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le(ico, 0, 2), 0u);
    EXPECT_EQ(le(ico, 2, 2), 1u);  // icon, not cursor
    struct Image { unsigned size, bits; };
    const Image images[] = {{48, 8},  {32, 8},  {16, 8},  {16, 32}, {24, 32},
                            {32, 32}, {48, 32}, {64, 32}, {256, 32}};
    ASSERT_EQ(le(ico, 4, 2), std::size(images));

    for (unsigned i = 0; i < std::size(images); ++i) {
        const unsigned n = images[i].size;
        SCOPED_TRACE(n);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(le(ico, entry, 1), n % 256);  // 0 stands for 256
        EXPECT_EQ(le(ico, entry + 1, 1), n % 256);
        EXPECT_EQ(le(ico, entry + 6, 2), images[i].bits);
        const std::size_t offset = le(ico, entry + 12, 4);
        const std::size_t bytes = le(ico, entry + 8, 4);
        ASSERT_LE(offset + bytes, ico.size());

        if (n == 256) {
            // A PNG of full colour with an alpha channel.
            EXPECT_EQ(ico.substr(offset, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            EXPECT_EQ(be32(ico, offset + 16), n);
            EXPECT_EQ(static_cast<unsigned char>(ico.at(offset + 25)), 6);  // colour type: RGBA
            continue;
        }
        // BITMAPINFOHEADER: the height counts the colour image and the mask.
        EXPECT_EQ(le(ico, offset, 4), 40u);
        EXPECT_EQ(le(ico, offset + 4, 4), n);
        EXPECT_EQ(le(ico, offset + 8, 4), 2 * n);
        EXPECT_EQ(le(ico, offset + 14, 2), images[i].bits);
        const std::size_t mask_row = ((n + 31) / 32) * 4;
        if (images[i].bits == 32) {
            // Soft edges in the alpha bytes (BGRA rows, bottom-up): the corner
            // is see-through, the middle opaque, and some pixel lies between.
            const std::size_t pixels = offset + 40;
            ASSERT_EQ(pixels + 4 * n * n + mask_row * n, offset + bytes);
            auto alpha = [&](unsigned x, unsigned y) {
                return static_cast<unsigned char>(ico.at(pixels + 4 * ((n - 1 - y) * n + x) + 3));
            };
            EXPECT_EQ(alpha(0, 0), 0);
            EXPECT_EQ(alpha(n / 2, n / 2 + n / 16), 255);
            bool soft = false;
            for (unsigned x = 0; x < n && !soft; ++x)
                for (unsigned y = 0; y < n && !soft; ++y) soft = alpha(x, y) > 0 && alpha(x, y) < 255;
            EXPECT_TRUE(soft);
            continue;
        }
        std::uint32_t colours = le(ico, offset + 32, 4);
        if (colours == 0) colours = 256;
        ASSERT_LE(colours, 256u);

        // The AND mask follows the palette and the 8-bit pixels. Its rows run
        // bottom-up; a set bit is a see-through pixel. The corners of the
        // round clock are see-through and its middle is not.
        const std::size_t pixels = offset + 40 + 4 * colours;
        const std::size_t mask = pixels + n * n;  // 8-bit rows of 16, 32, 48 need no padding
        ASSERT_EQ(mask + mask_row * n, offset + bytes);
        auto see_through = [&](unsigned x, unsigned y) {
            const unsigned char byte = static_cast<unsigned char>(ico.at(mask + (n - 1 - y) * mask_row + x / 8));
            return (byte >> (7 - x % 8)) & 1;
        };
        EXPECT_TRUE(see_through(0, 0));
        EXPECT_TRUE(see_through(n - 1, n - 1));
        EXPECT_FALSE(see_through(n / 2, n / 2 + n / 16));
    }
}

// The pictures the Qt program shows in its window and tray: the classic
// sizes as 256-colour palette pictures, the others in full colour; each of
// its size, with transparency.
TEST(AppIcon, PngsOfEverySizeWithTransparency) {
    struct Png { unsigned size; unsigned char colourType; };
    const Png pngs[] = {{16, 3}, {24, 6}, {32, 3}, {48, 3}, {64, 6}, {96, 6}, {128, 6}, {256, 6}};
    for (const Png& p : pngs) {
        const unsigned n = p.size;
        SCOPED_TRACE(n);
        const std::string png =
            read_file(std::filesystem::path(RINGVAKA_TEST_PNG_DIR) / ("ringvaka-" + std::to_string(n) + ".png"));
        ASSERT_GE(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(png, 16), n);
        EXPECT_EQ(be32(png, 20), n);
        EXPECT_EQ(static_cast<unsigned char>(png[24]), 8);  // bits per sample or palette index
        EXPECT_EQ(static_cast<unsigned char>(png[25]), p.colourType);  // 3 palette, 6 RGBA
        if (p.colourType == 3) {
            EXPECT_NE(png.find("tRNS"), std::string::npos);
        }
    }
}

}  // namespace
