// The alarm sound on Windows: a WAV file played once, in the background, by
// a thread of its own through the system's wave mapper (which brings in the
// system's codecs for ADPCM, G.711, MP3 and the like).
//
// Why not sndPlaySound alone, which did this before:
//  - its player waits without end for a buffer that a sound device gone in
//    the middle of a sound never gives back; the next call waits for that
//    player, so the window hung for good (seen under Wine with its
//    PulseAudio driver when the server was killed while a sound played);
//  - a device that stops answering (a frozen sound server) blocks the wave
//    calls until it answers again; made on the window's thread, they froze
//    the window with it;
//  - 32-bit integer and 64-bit float samples are refused by wave outputs
//    that do take 32-bit float (Wine's), and no codec converts them.
// Here the window's thread only hands the path over; the sound thread waits
// for the end of a sound no longer than the sound lasts (and a margin), and
// always closes the device, so the next sound opens a new one and is heard
// once a device is there again. Samples the output refuses are converted to
// 32-bit float. Whatever is not a RIFF/WAVE file read here (a system sound's
// name, a missing file) still goes to sndPlaySound, silent on failure.
#include <windows.h>
#include <mmreg.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/services_win32.h"
#include "platform/win32/text.h"
#include "storage/filesystem.h"

namespace ringvaka::win32 {

namespace {

// A file larger than this is left to sndPlaySound, which reads as it plays.
constexpr uint64_t kLargestReadFile = 64u << 20;
// How long after a sound's own length its device is closed anyway.
constexpr DWORD kEndMarginMs = 2000;

uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const unsigned char* p) { return u16(p) | static_cast<uint32_t>(u16(p + 2)) << 16; }

// The bytes of a regular file, or nothing (missing, a folder, a pipe, too big).
std::optional<std::vector<unsigned char>> read_regular_file(const std::string& path) {
    const std::wstring wide = widen(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes) ||
        (attributes.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes;
    LARGE_INTEGER size;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
        static_cast<uint64_t>(size.QuadPart) <= kLargestReadFile) {
        std::vector<unsigned char> data(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (data.empty() || (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &got, nullptr))) {
            data.resize(got);
            bytes = std::move(data);
        }
    }
    CloseHandle(file);
    return bytes;
}

// A sound as the wave output takes it: its format block and its samples.
struct Wave {
    std::vector<unsigned char> format;  // a WAVEFORMATEX and what follows it
    std::vector<unsigned char> samples;
    const WAVEFORMATEX* header() const { return reinterpret_cast<const WAVEFORMATEX*>(format.data()); }
};

// The format and samples of a RIFF/WAVE file; nothing for anything else. A
// data chunk that claims more than the file holds gives what it holds.
std::optional<Wave> parse_wave(const std::vector<unsigned char>& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wave wave;
    bool have_data = false;
    size_t at = 12;
    while (at + 8 <= file.size() && !(have_data && !wave.format.empty())) {
        const unsigned char* chunk = file.data() + at;
        const size_t size = std::min<size_t>(u32(chunk + 4), file.size() - at - 8);
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && wave.format.empty() && size >= 16) {
            wave.format.assign(body, body + size);
            if (wave.format.size() < sizeof(WAVEFORMATEX)) wave.format.resize(sizeof(WAVEFORMATEX), 0);
            auto* f = reinterpret_cast<WAVEFORMATEX*>(wave.format.data());
            if (size < sizeof(WAVEFORMATEX) || f->cbSize > size - sizeof(WAVEFORMATEX)) {
                f->cbSize = static_cast<WORD>(size > sizeof(WAVEFORMATEX) ? size - sizeof(WAVEFORMATEX) : 0);
                if (f->wFormatTag == WAVE_FORMAT_PCM || f->wFormatTag == WAVE_FORMAT_IEEE_FLOAT) f->cbSize = 0;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && !have_data) {
            wave.samples.assign(body, body + size);
            have_data = true;
        }
        at += 8 + size + (size & 1);
    }
    if (wave.format.empty() || !have_data) return std::nullopt;
    const WAVEFORMATEX* f = wave.header();
    if (f->nChannels == 0 || f->nSamplesPerSec == 0 || f->nBlockAlign == 0) return std::nullopt;
    wave.samples.resize(wave.samples.size() - wave.samples.size() % f->nBlockAlign);
    return wave;
}

// The sample encoding of a format: integer PCM (1), float (3) or another tag.
WORD sample_kind(const WAVEFORMATEX* f) {
    if (f->wFormatTag == WAVE_FORMAT_EXTENSIBLE && f->cbSize >= 22) {
        const auto* ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(f);
        return static_cast<WORD>(ext->SubFormat.Data1);
    }
    return f->wFormatTag;
}

// The same sound in 32-bit float samples, for an output that refuses the
// file's own PCM or float samples; nothing for other encodings.
std::optional<Wave> to_float32(const Wave& in) {
    const WAVEFORMATEX* f = in.header();
    const WORD kind = sample_kind(f);
    const unsigned bytes = f->wBitsPerSample / 8u;
    const bool pcm = kind == WAVE_FORMAT_PCM && bytes >= 1 && bytes <= 4 && f->wBitsPerSample % 8 == 0;
    const bool real = kind == WAVE_FORMAT_IEEE_FLOAT && (bytes == 4 || bytes == 8);
    if ((!pcm && !real) || (real && bytes == 4) || f->nBlockAlign != bytes * f->nChannels) return std::nullopt;

    Wave out;
    const bool extensible = f->wFormatTag == WAVE_FORMAT_EXTENSIBLE || f->nChannels > 2;
    out.format.assign(extensible ? sizeof(WAVEFORMATEXTENSIBLE) : sizeof(WAVEFORMATEX), 0);
    auto* o = reinterpret_cast<WAVEFORMATEX*>(out.format.data());
    o->wFormatTag = extensible ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_IEEE_FLOAT;
    o->nChannels = f->nChannels;
    o->nSamplesPerSec = f->nSamplesPerSec;
    o->wBitsPerSample = 32;
    o->nBlockAlign = static_cast<WORD>(4 * f->nChannels);
    o->nAvgBytesPerSec = o->nBlockAlign * f->nSamplesPerSec;
    if (extensible) {
        auto* x = reinterpret_cast<WAVEFORMATEXTENSIBLE*>(o);
        o->cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        x->Samples.wValidBitsPerSample = 32;
        x->dwChannelMask = f->wFormatTag == WAVE_FORMAT_EXTENSIBLE && f->cbSize >= 22
                               ? reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(f)->dwChannelMask
                               : 0;
        // KSDATAFORMAT_SUBTYPE_IEEE_FLOAT
        x->SubFormat = GUID{WAVE_FORMAT_IEEE_FLOAT, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    }

    const size_t count = in.samples.size() / bytes;
    out.samples.resize(count * 4);
    const unsigned char* p = in.samples.data();
    for (size_t i = 0; i < count; ++i, p += bytes) {
        float v;
        if (real) {
            double d;
            std::memcpy(&d, p, 8);
            v = static_cast<float>(d);
        } else if (bytes == 1) {
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else {
            // Little-endian, signed, in the top bytes of a 32-bit word.
            uint32_t word = 0;
            for (unsigned b = 0; b < bytes; ++b) word |= static_cast<uint32_t>(p[b]) << (8 * (4 - bytes + b));
            v = static_cast<float>(static_cast<int32_t>(word) / 2147483648.0);
        }
        std::memcpy(&out.samples[i * 4], &v, 4);
    }
    return out;
}

// The sound library is loaded by the sound thread at the first sound, not
// at start: most starts play none. Its functions, or none when it cannot be
// loaded (then nothing is heard).
struct WaveLibrary {
    decltype(&::waveOutOpen) open = nullptr;
    decltype(&::waveOutPrepareHeader) prepare = nullptr;
    decltype(&::waveOutWrite) write = nullptr;
    decltype(&::waveOutReset) reset = nullptr;
    decltype(&::waveOutUnprepareHeader) unprepare = nullptr;
    decltype(&::waveOutClose) close = nullptr;
    decltype(&::sndPlaySoundA) playA = nullptr;
    decltype(&::sndPlaySoundW) playW = nullptr;
    bool wave() const { return open && prepare && write && reset && unprepare && close; }
};

template <typename F>
void load(HMODULE module, const char* name, F& f) {
    // Through void (*)(): the one function pointer type that converts to any.
    f = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const WaveLibrary& wave_library() {
    static const WaveLibrary lib = [] {
        WaveLibrary l;
        if (HMODULE m = LoadLibraryW(L"winmm.dll")) {
            load(m, "waveOutOpen", l.open);
            load(m, "waveOutPrepareHeader", l.prepare);
            load(m, "waveOutWrite", l.write);
            load(m, "waveOutReset", l.reset);
            load(m, "waveOutUnprepareHeader", l.unprepare);
            load(m, "waveOutClose", l.close);
            load(m, "sndPlaySoundA", l.playA);
            load(m, "sndPlaySoundW", l.playW);
        }
        return l;
    }();
    return lib;
}

void play_by_name(const std::string& path) {
    // SND_ASYNC | SND_NODEFAULT: return at once, and silence rather than the
    // system's default sound when it cannot be played.
    constexpr UINT kFlags = SND_ASYNC | SND_NODEFAULT;
    const WaveLibrary& lib = wave_library();
    if (const auto ansi = fs::to_ansi_exactly(path)) {
        if (lib.playA) lib.playA(ansi->c_str(), kFlags);
    } else if (lib.playW) {
        lib.playW(widen(path).c_str(), kFlags);
    }
}

}  // namespace

// What the window's thread and the sound thread share: the latest path asked
// for. The thread holds its own reference, so it may outlive the service.
struct Sound::Shared {
    std::mutex lock;
    std::optional<std::string> request;
    bool quit = false;
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ~Shared() { CloseHandle(wake); }
};

namespace {

// The sound thread's own state: the sound that plays.
class Player {
public:
    explicit Player(std::shared_ptr<Sound::Shared> shared) : shared_(std::move(shared)) {}
    ~Player() {
        stop();
        CloseHandle(done_);
    }

    void run() {
        for (;;) {
            HANDLE events[2] = {shared_->wake, done_};
            DWORD timeout = INFINITE;
            if (out_) {
                const DWORD now = GetTickCount();
                timeout = static_cast<LONG>(deadline_ - now) > 0 ? deadline_ - now : 0;
            }
            WaitForMultipleObjects(out_ ? 2 : 1, events, FALSE, timeout);
            std::optional<std::string> request;
            {
                std::lock_guard<std::mutex> guard(shared_->lock);
                if (shared_->quit) return;
                request.swap(shared_->request);
            }
            if (out_ && ((header_.dwFlags & WHDR_DONE) || static_cast<LONG>(deadline_ - GetTickCount()) <= 0))
                stop();
            if (request) start(*request);
        }
    }

private:
    void start(const std::string& path) {
        stop();
        std::optional<Wave> wave;
        if (const auto bytes = read_regular_file(path)) wave = parse_wave(*bytes);
        if (!wave) {
            // Not a wave file read here: a system sound's name, or nothing
            // that plays (sndPlaySound stays silent then).
            by_name_ = true;
            play_by_name(path);
            return;
        }
        if (by_name_) {
            if (lib_.playW) lib_.playW(nullptr, 0);  // stops what it plays
            by_name_ = false;
        }
        if (wave->samples.empty() || !lib_.wave()) return;
        // 32-bit integers and 64-bit floats go to the output as 32-bit
        // floats at once: asking first costs Wine's mapper half a second.
        const WORD kind = sample_kind(wave->header());
        const WORD bits = wave->header()->wBitsPerSample;
        const bool convert = (kind == WAVE_FORMAT_PCM && bits == 32) || (kind == WAVE_FORMAT_IEEE_FLOAT && bits == 64);
        if (convert || !open(*wave)) {
            auto converted = to_float32(*wave);
            if (!converted || !open(*converted)) return;
            wave = std::move(converted);
        }
        wave_ = std::move(*wave);
        header_ = WAVEHDR{};
        header_.lpData = reinterpret_cast<LPSTR>(wave_.samples.data());
        header_.dwBufferLength = static_cast<DWORD>(wave_.samples.size());
        if (lib_.prepare(out_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            close();
            return;
        }
        prepared_ = true;
        if (lib_.write(out_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            close();
            return;
        }
        const DWORD rate = wave_.header()->nAvgBytesPerSec ? wave_.header()->nAvgBytesPerSec : 1;
        const uint64_t length_ms = static_cast<uint64_t>(wave_.samples.size()) * 1000 / rate;
        deadline_ = GetTickCount() + static_cast<DWORD>(std::min<uint64_t>(length_ms, 24u * 3600 * 1000)) +
                    kEndMarginMs;
    }

    bool open(const Wave& wave) {
        ResetEvent(done_);
        HWAVEOUT out = nullptr;
        if (lib_.open(&out, WAVE_MAPPER, wave.header(), reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
            MMSYSERR_NOERROR)
            return false;
        out_ = out;
        return true;
    }

    // Ends the sound that plays, if any, and gives its device back.
    void stop() {
        if (!out_) return;
        lib_.reset(out_);
        close();
    }

    void close() {
        if (prepared_) lib_.unprepare(out_, &header_, sizeof header_);
        prepared_ = false;
        lib_.close(out_);
        out_ = nullptr;
        wave_ = Wave{};
    }

    std::shared_ptr<Sound::Shared> shared_;
    const WaveLibrary& lib_ = wave_library();
    HANDLE done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT out_ = nullptr;
    WAVEHDR header_{};
    bool prepared_ = false;
    bool by_name_ = false;
    Wave wave_;
    DWORD deadline_ = 0;
};

DWORD WINAPI sound_thread(void* param) {
    std::unique_ptr<std::shared_ptr<Sound::Shared>> shared(static_cast<std::shared_ptr<Sound::Shared>*>(param));
    Player(*shared).run();
    return 0;
}

}  // namespace

Sound::Sound() = default;

Sound::~Sound() {
    if (!shared_) return;
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->quit = true;
    }
    SetEvent(shared_->wake);
    // A device that does not answer may hold the thread: the program ends
    // without it rather than waiting.
    WaitForSingleObject(thread_, 1000);
    CloseHandle(thread_);
}

void Sound::play(const std::string& path) {
    if (!shared_) {
        // The thread starts with the first sound, not with the program.
        auto shared = std::make_shared<Shared>();
        auto* param = new std::shared_ptr<Shared>(shared);
        thread_ = CreateThread(nullptr, 0, sound_thread, param, 0, nullptr);
        if (!thread_) {
            delete param;
            return;
        }
        shared_ = std::move(shared);
    }
    {
        std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->request = path;
    }
    SetEvent(shared_->wake);
}

}  // namespace ringvaka::win32
