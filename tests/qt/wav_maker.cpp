// Makes the WAV files the sound tests need that sox does not write:
//   wav_maker mp3 OUT SECONDS   a 440 Hz tone as MPEG layer III inside a WAV
//                               file (format tag 0x0055, with its fact chunk)
//   wav_maker lying IN OUT      IN with a header that claims far more data
//                               than the file holds
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// libsndfile's virtual I/O into a byte vector.
struct Memory {
    std::vector<unsigned char> bytes;
    // Offset of the next read or write, moved by seek, read and write alike.
    sf_count_t at = 0;
};
sf_count_t length(void* m) { return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes.size()); }
sf_count_t seek(sf_count_t offset, int whence, void* m) {
    auto* mem = static_cast<Memory*>(m);
    // Any whence besides SEEK_SET and SEEK_CUR counts from the end of the bytes.
    mem->at = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? mem->at : length(m)) + offset;
    return mem->at;
}
sf_count_t read(void* p, sf_count_t n, void* m) {
    auto* mem = static_cast<Memory*>(m);
    // Cut to what is left: at 90 of 100 bytes, a request for 32 gets 10. At or past the end it
    // gets 0.
    const sf_count_t got = std::max<sf_count_t>(0, std::min(n, length(m) - mem->at));
    std::memcpy(p, mem->bytes.data() + mem->at, static_cast<std::size_t>(got));
    mem->at += got;
    return got;
}
sf_count_t write(const void* p, sf_count_t n, void* m) {
    auto* mem = static_cast<Memory*>(m);
    // Grows only when the write ends past the last byte, so going back to overwrite earlier bytes
    // keeps what follows them.
    if (static_cast<std::size_t>(mem->at + n) > mem->bytes.size()) mem->bytes.resize(static_cast<std::size_t>(mem->at + n));
    std::memcpy(mem->bytes.data() + mem->at, p, static_cast<std::size_t>(n));
    mem->at += n;
    return n;
}
sf_count_t tell(void* m) { return static_cast<Memory*>(m)->at; }

// Appends the low bytes of v, lowest first, whatever the host's byte order: 0x0055 in 2 bytes
// becomes 55 00.
void le(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Encodes into memory first, because the chunk sizes that precede the MPEG data depend on its
// length.
int mp3(const char* out, double seconds) {
    constexpr int rate = 44100;
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    Memory mem;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &mem);
    if (!f) {
        std::fprintf(stderr, "no MPEG encoder: %s\n", sf_strerror(nullptr));
        return 1;
    }
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> tone(frames);
    for (std::size_t i = 0; i < frames; ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / rate));
    sf_writef_float(f, tone.data(), static_cast<sf_count_t>(frames));
    // Closing flushes the encoder's last output into mem, so mem.bytes is complete only from here
    // on.
    sf_close(f);

    // MPEGLAYER3WAVEFORMAT: the wave format, then wID, fdwFlags,
    // nBlockSize, nFramesPerBlock, nCodecDelay.
    std::string fmt;
    le(fmt, 0x0055, 2), le(fmt, 1, 2), le(fmt, rate, 4), le(fmt, 128000 / 8, 4), le(fmt, 1, 2), le(fmt, 0, 2);
    // The leading 12 counts the extra bytes after it: 2 + 4 + 2 + 2 + 2. The block size 417 is 144
    // * 128000 / 44100, rounded down.
    le(fmt, 12, 2), le(fmt, 1, 2), le(fmt, 2, 4), le(fmt, 417, 2), le(fmt, 1, 2), le(fmt, 1393, 2);
    std::string body = "WAVEfmt ";
    le(body, static_cast<std::uint32_t>(fmt.size()), 4);
    body += fmt + "fact";
    // The fact chunk holds the decoded length in samples: 88200 for two seconds.
    le(body, 4, 4), le(body, static_cast<std::uint32_t>(frames), 4);
    body += "data";
    le(body, static_cast<std::uint32_t>(mem.bytes.size()), 4);
    body.append(mem.bytes.begin(), mem.bytes.end());
    // RIFF chunks are padded to an even length. The data size above leaves the pad byte out, the
    // RIFF size below counts it.
    if (mem.bytes.size() % 2) body += '\0';
    std::string file = "RIFF";
    le(file, static_cast<std::uint32_t>(body.size()), 4);
    std::ofstream(out, std::ios::binary) << file << body;
    return 0;
}

int lying(const char* in, const char* out) {
    std::ifstream src(in, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    // Starts behind the 12 bytes of RIFF, size and WAVE. An unreadable or shorter file gives npos
    // and ends in the error below.
    const auto data = wav.find("data", 12);
    if (wav.compare(0, 4, "RIFF") != 0 || data == std::string::npos) {
        std::fprintf(stderr, "%s is no WAV file\n", in);
        return 1;
    }
    std::string size;
    le(size, 0x7ffff000, 4);
    // Four bytes replace four, so nothing moves: with "data" at 36, bytes 40 to 43 change and the
    // file keeps its length.
    wav.replace(data + 4, 4, size);
    size.clear();
    le(size, 0x7ffff000 + static_cast<std::uint32_t>(data) + 4, 4);
    wav.replace(4, 4, size);
    std::ofstream(out, std::ios::binary) << wav;
    return 0;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 when the encoder or the input fails.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "mp3") return mp3(argv[2], std::atof(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "lying") return lying(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s mp3 OUT SECONDS | lying IN OUT\n", argv[0]);
    return 2;
}
