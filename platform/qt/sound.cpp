// Sound through libcanberra, the desktop's event-sound library. It is loaded
// with dlopen at the first sound, so a run that never rings pays nothing for
// it, and a system without it is merely silent.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "core/program_info.h"
#include "platform/qt/qt_services.h"

namespace ringvaka::qt {

bool is_riff_wave(const std::string& path) {
    if (path.empty()) return false;
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    char head[12];
    bool wave = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::size_t got = 0;
        while (got < sizeof head) {
            const ssize_t n = ::read(fd, head + got, sizeof head - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        wave = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    }
    ::close(fd);
    return wave;
}

namespace {
// The few entry points used, with the library's own signatures.
struct ca_context;
using create_fn = int (*)(ca_context**);
using destroy_fn = int (*)(ca_context*);
using change_props_fn = int (*)(ca_context*, ...);
using play_fn = int (*)(ca_context*, std::uint32_t, ...);
using cancel_fn = int (*)(ca_context*, std::uint32_t);

constexpr std::uint32_t kSoundId = 1;  // one sound at a time: a new one replaces it
}  // namespace

struct CanberraSound::Library {
    void* handle = nullptr;
    ca_context* context = nullptr;
    destroy_fn destroy = nullptr;
    play_fn play = nullptr;
    cancel_fn cancel = nullptr;

    ~Library() {
        if (context && destroy) destroy(context);  // cancels what still plays
        // The library stays mapped: PulseAudio's threads may be on their way out.
    }
};

CanberraSound::CanberraSound() = default;
CanberraSound::~CanberraSound() = default;

void CanberraSound::play(const std::string& path) {
    if (!is_riff_wave(path)) return;
    if (!tried_) {
        tried_ = true;
        auto lib = std::make_unique<Library>();
        lib->handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib->handle) return;
        auto create = reinterpret_cast<create_fn>(::dlsym(lib->handle, "ca_context_create"));
        auto change = reinterpret_cast<change_props_fn>(::dlsym(lib->handle, "ca_context_change_props"));
        lib->destroy = reinterpret_cast<destroy_fn>(::dlsym(lib->handle, "ca_context_destroy"));
        lib->play = reinterpret_cast<play_fn>(::dlsym(lib->handle, "ca_context_play"));
        lib->cancel = reinterpret_cast<cancel_fn>(::dlsym(lib->handle, "ca_context_cancel"));
        if (!create || !lib->destroy || !lib->play || !lib->cancel) return;
        if (create(&lib->context) != 0) {
            lib->context = nullptr;
            return;
        }
        // The mixer shows the stream as the program's, with its icon.
        if (change)
            change(lib->context, "application.name", "Ringvaka", "application.id", program::id,
                   "application.icon_name", program::id, static_cast<const char*>(nullptr));
        lib_ = std::move(lib);
    }
    if (!lib_) return;
    // The file itself, never a theme sound: no event id is given. Every
    // sound of the program is its alarm: the role "alarm" keeps it from the
    // desktop's "system sounds" volume (the default role "event"), which
    // many people mute. Without an audio server both calls fail at once; a
    // server that appears later is found by the next sound.
    lib_->cancel(lib_->context, kSoundId);
    lib_->play(lib_->context, kSoundId, "media.filename", path.c_str(), "media.role", "alarm",
               "canberra.cache-control", "never", static_cast<const char*>(nullptr));
}

}  // namespace ringvaka::qt
