// Sound through the PulseAudio client library (which PipeWire's PulseAudio
// service also speaks), with libsndfile to decode the WAV file. Both are
// loaded with dlopen at the first sound, on the sound's own thread, so a run
// that never rings pays nothing for them, and a system without them is
// merely silent.
//
// The user-interface thread only hands the path over and wakes the sound
// thread; everything that talks to the server, reads the file or decodes it
// happens there, in one PulseAudio main loop. Every exchange with the server
// is bounded in time: a connection, a stream or a drain the server does not
// answer within a few seconds is given up by dropping the whole connection,
// which also takes every stream of ours off the server once it answers
// again. A connection that breaks (the server ended or restarted) is
// dropped at once; the next sound makes a new one.
#include <dlfcn.h>
#include <fcntl.h>
#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "core/program_info.h"
#include "platform/qt/qt_services.h"

namespace ringvaka::qt {

namespace {

// Opens a regular file that starts like a WAV file ("RIFF", four bytes,
// "WAVE") for reading, close-on-exec, positioned at its start; -1 for
// anything else. Never blocks, also not on a FIFO.
int open_riff_wave(const std::string& path) {
    if (path.empty()) return -1;
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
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
        wave = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0 &&
               ::lseek(fd, 0, SEEK_SET) == 0;
    }
    if (wave) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

bool is_riff_wave(const std::string& path) {
    const int fd = open_riff_wave(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the server may keep us waiting for any answer before the
// connection is given up.
constexpr auto kAnswerTime = 3s;
// A drain waits for what the server holds to be played: its buffer and the
// sink's latency.
constexpr auto kDrainTime = 5s;
// The stream's buffer: short, so that the first sound is soon heard and
// little is decoded at once.
constexpr std::uint64_t kBufferUsec = 100'000;

// The entry points used, with the libraries' own signatures.
#define RINGVAKA_PULSE_CALLS(X)                                                                                    \
    X(pa_mainloop_new) X(pa_mainloop_free) X(pa_mainloop_get_api) X(pa_mainloop_prepare) X(pa_mainloop_poll)      \
    X(pa_mainloop_dispatch) X(pa_mainloop_wakeup) X(pa_proplist_new) X(pa_proplist_sets) X(pa_proplist_free)     \
    X(pa_context_new_with_proplist) X(pa_context_connect)                                                      \
    X(pa_context_get_state) X(pa_context_disconnect) X(pa_context_unref) X(pa_stream_new_with_proplist)           \
    X(pa_stream_set_write_callback) X(pa_stream_connect_playback)                \
    X(pa_stream_get_state) X(pa_stream_begin_write) X(pa_stream_cancel_write) X(pa_stream_write)                 \
    X(pa_stream_drain) X(pa_stream_disconnect) X(pa_stream_unref) X(pa_operation_unref) X(pa_operation_cancel)    \
    X(pa_channel_map_init_extend) X(pa_channel_map_valid) X(pa_usec_to_bytes)
#define RINGVAKA_SNDFILE_CALLS(X) X(sf_open_fd) X(sf_close) X(sf_readf_float) X(sf_command)

struct Libraries {
#define RINGVAKA_POINTER(name) decltype(&::name) name = nullptr;
    RINGVAKA_PULSE_CALLS(RINGVAKA_POINTER)
    RINGVAKA_SNDFILE_CALLS(RINGVAKA_POINTER)
#undef RINGVAKA_POINTER

    // Loads both libraries; false when either or any entry point is missing.
    // They stay loaded for the rest of the run.
    bool load() {
        void* pulse = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        void* sndfile = pulse ? ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!sndfile) return false;
        bool all = true;
#define RINGVAKA_FIND(lib, name)                                           \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name)); \
    all = all && name;
#define RINGVAKA_FIND_PULSE(name) RINGVAKA_FIND(pulse, name)
#define RINGVAKA_FIND_SNDFILE(name) RINGVAKA_FIND(sndfile, name)
        RINGVAKA_PULSE_CALLS(RINGVAKA_FIND_PULSE)
        RINGVAKA_SNDFILE_CALLS(RINGVAKA_FIND_SNDFILE)
#undef RINGVAKA_FIND_SNDFILE
#undef RINGVAKA_FIND_PULSE
#undef RINGVAKA_FIND
        return all;
    }
};

// libsndfile's channel positions in the server's terms.
std::optional<pa_channel_position_t> position_of(int sf) {
    switch (sf) {
        case SF_CHANNEL_MAP_MONO: return PA_CHANNEL_POSITION_MONO;
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT: return PA_CHANNEL_POSITION_FRONT_LEFT;
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT: return PA_CHANNEL_POSITION_FRONT_RIGHT;
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER: return PA_CHANNEL_POSITION_FRONT_CENTER;
        case SF_CHANNEL_MAP_REAR_CENTER: return PA_CHANNEL_POSITION_REAR_CENTER;
        case SF_CHANNEL_MAP_REAR_LEFT: return PA_CHANNEL_POSITION_REAR_LEFT;
        case SF_CHANNEL_MAP_REAR_RIGHT: return PA_CHANNEL_POSITION_REAR_RIGHT;
        case SF_CHANNEL_MAP_LFE: return PA_CHANNEL_POSITION_LFE;
        case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER: return PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER;
        case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER: return PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER;
        case SF_CHANNEL_MAP_SIDE_LEFT: return PA_CHANNEL_POSITION_SIDE_LEFT;
        case SF_CHANNEL_MAP_SIDE_RIGHT: return PA_CHANNEL_POSITION_SIDE_RIGHT;
        case SF_CHANNEL_MAP_TOP_CENTER: return PA_CHANNEL_POSITION_TOP_CENTER;
        case SF_CHANNEL_MAP_TOP_FRONT_LEFT: return PA_CHANNEL_POSITION_TOP_FRONT_LEFT;
        case SF_CHANNEL_MAP_TOP_FRONT_RIGHT: return PA_CHANNEL_POSITION_TOP_FRONT_RIGHT;
        case SF_CHANNEL_MAP_TOP_FRONT_CENTER: return PA_CHANNEL_POSITION_TOP_FRONT_CENTER;
        case SF_CHANNEL_MAP_TOP_REAR_LEFT: return PA_CHANNEL_POSITION_TOP_REAR_LEFT;
        case SF_CHANNEL_MAP_TOP_REAR_RIGHT: return PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
        case SF_CHANNEL_MAP_TOP_REAR_CENTER: return PA_CHANNEL_POSITION_TOP_REAR_CENTER;
        default: return std::nullopt;
    }
}

// An open, decodable WAV file.
struct Decoder {
    const Libraries& lib;
    int fd = -1;
    SNDFILE* file = nullptr;
    SF_INFO info{};

    explicit Decoder(const Libraries& l) : lib(l) {}
    ~Decoder() {
        if (file) lib.sf_close(file);
        if (fd >= 0) ::close(fd);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Whether the file is a WAV file the server can be given: any encoding
    // libsndfile decodes, 1 to 32 channels at a rate the server takes.
    bool open(const std::string& path) {
        fd = open_riff_wave(path);
        if (fd < 0) return false;
        // The descriptor stays ours: closed in the destructor, also when
        // the file is refused.
        file = lib.sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
        if (!file) return false;
        const int type = info.format & SF_FORMAT_TYPEMASK;
        return (type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX) && info.channels >= 1 &&
               info.channels <= static_cast<int>(PA_CHANNELS_MAX) && info.samplerate >= 1 &&
               static_cast<unsigned>(info.samplerate) <= PA_RATE_MAX && info.frames > 0;
    }

    pa_channel_map channel_map() const {
        pa_channel_map map{};
        int positions[PA_CHANNELS_MAX] = {};
        if (lib.sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions,
                           static_cast<int>(sizeof positions[0]) * info.channels) == SF_TRUE) {
            map.channels = static_cast<std::uint8_t>(info.channels);
            bool known = true;
            for (int c = 0; c < info.channels && known; ++c) {
                const auto p = position_of(positions[c]);
                known = p.has_value();
                if (known) map.map[c] = *p;
            }
            if (known && lib.pa_channel_map_valid(&map)) return map;
        }
        lib.pa_channel_map_init_extend(&map, static_cast<unsigned>(info.channels), PA_CHANNEL_MAP_WAVEEX);
        return map;
    }

    std::size_t frame_bytes() const { return sizeof(float) * static_cast<std::size_t>(info.channels); }
};

}  // namespace

// The sound thread and everything it owns. Only `mutex_`, `request_`,
// `quit_` and `wake_` are touched by the user-interface thread.
class PulseSound::Player {
public:
    Player() : thread_([this] { run(); }) {}

    // Ends the thread, which takes a playing sound off the server; true
    // when it has ended. Waits a second at most: a thread stuck in a file
    // read is left to the end of the process, and this object with it.
    bool stop() {
        std::unique_lock lock(mutex_);
        quit_ = true;
        wake();
        const bool ended = ended_cv_.wait_for(lock, 1s, [this] { return ended_; });
        lock.unlock();
        if (ended)
            thread_.join();
        else
            thread_.detach();
        return ended;
    }

    void play(const std::string& path) {
        std::lock_guard lock(mutex_);
        request_ = path;  // a later request replaces one not yet taken
        wake();
    }

private:
    // A stream of ours on the server, and the file it plays.
    struct Playback {
        std::string path;
        std::unique_ptr<Decoder> decoder;
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;
        bool ended = false;    // the whole file has been written
        bool drained = false;  // ... and played
        bool leaving = false;  // asked to be taken off the server
        Clock::time_point deadline;  // by when the server must have answered
    };

    void wake() {
        if (loop_ && lib_.pa_mainloop_wakeup) lib_.pa_mainloop_wakeup(loop_);
    }

    void run() {
        if (lib_.load()) {
            pa_mainloop* loop = lib_.pa_mainloop_new();
            if (loop) {
                {
                    std::lock_guard lock(mutex_);
                    loop_ = loop;
                }
                serve();
                drop_connection();
                {
                    std::lock_guard lock(mutex_);
                    loop_ = nullptr;
                }
                lib_.pa_mainloop_free(loop);
            }
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
        ended_cv_.notify_all();
    }

    void serve() {
        for (;;) {
            std::optional<std::string> request;
            {
                std::lock_guard lock(mutex_);
                if (quit_) return;
                request.swap(request_);
                if (!loop_) return;  // unloaded: the remaining requests fall silent
            }
            if (request) start(*request);
            housekeeping();
            const auto wait = next_wait();
            if (lib_.pa_mainloop_prepare(loop_, wait) < 0) return;
            if (lib_.pa_mainloop_poll(loop_) < 0) return;
            if (lib_.pa_mainloop_dispatch(loop_) < 0) return;
        }
    }

    // A new sound: whatever plays now stops, the file is opened and
    // checked, and its stream is asked for as soon as there is a connection.
    void start(const std::string& path) {
        retire_current();
        auto decoder = std::make_unique<Decoder>(lib_);
        if (!decoder->open(path)) return;  // silence
        current_.emplace();
        current_->path = path;
        current_->decoder = std::move(decoder);
        current_->deadline = Clock::now() + kAnswerTime;
        if (!context_) connect();
        if (!context_) current_.reset();
    }

    void connect() {
        pa_proplist* props = lib_.pa_proplist_new();
        // The mixer shows the stream as the program's, with its icon.
        lib_.pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Ringvaka");
        lib_.pa_proplist_sets(props, PA_PROP_APPLICATION_ID, program::id);
        lib_.pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, program::id);
        context_ = lib_.pa_context_new_with_proplist(lib_.pa_mainloop_get_api(loop_), "Ringvaka", props);
        lib_.pa_proplist_free(props);
        if (!context_) return;
        context_deadline_ = Clock::now() + kAnswerTime;
        // No server of our own is started where none runs.
        if (lib_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) drop_connection();
    }

    // Takes the connection and every stream on it away. A server that is
    // frozen sees the connection closed when it runs again, and with it
    // drops whatever it still holds of ours.
    void drop_connection() {
        if (current_) release(*current_);
        current_.reset();
        for (Playback& p : retired_) release(p);
        retired_.clear();
        if (context_) {
            lib_.pa_context_disconnect(context_);
            lib_.pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    // Asks the server, once, to take a stream off; only a stream it has made
    // can be.
    void leave(Playback& p) {
        if (p.leaving || lib_.pa_stream_get_state(p.stream) != PA_STREAM_READY) return;
        lib_.pa_stream_disconnect(p.stream);
        p.leaving = true;
    }

    // Lets go of a stream without waiting for the server.
    void release(Playback& p) {
        if (p.drain) {
            lib_.pa_operation_cancel(p.drain);
            lib_.pa_operation_unref(p.drain);
            p.drain = nullptr;
        }
        if (p.stream) {
            lib_.pa_stream_set_write_callback(p.stream, nullptr, nullptr);
            leave(p);
            lib_.pa_stream_unref(p.stream);
            p.stream = nullptr;
        }
        p.decoder.reset();
    }

    // The sound that plays stops: its stream is taken off the server (once
    // the server has made it, if it has not yet).
    void retire_current() {
        if (!current_) return;
        Playback p = std::move(*current_);
        current_.reset();
        p.decoder.reset();
        if (p.drain) {
            lib_.pa_operation_cancel(p.drain);
            lib_.pa_operation_unref(p.drain);
            p.drain = nullptr;
        }
        if (!p.stream) return;
        lib_.pa_stream_set_write_callback(p.stream, nullptr, nullptr);
        p.deadline = Clock::now() + kAnswerTime;
        leave(p);
        retired_.push_back(std::move(p));
    }

    // Everything that follows from what the server said, outside its
    // callbacks: new streams, finished ones, a lost or silent server.
    void housekeeping() {
        if (context_) {
            const pa_context_state_t state = lib_.pa_context_get_state(context_);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                drop_connection();  // the server ended or refused us: the next sound connects anew
            } else if (state != PA_CONTEXT_READY && Clock::now() > context_deadline_) {
                drop_connection();  // a server that does not answer
            }
        }
        if (current_ && context_ && !current_->stream &&
            lib_.pa_context_get_state(context_) == PA_CONTEXT_READY)
            open_stream();
        if (current_ && current_->stream) {
            const pa_stream_state_t state = lib_.pa_stream_get_state(current_->stream);
            if (!PA_STREAM_IS_GOOD(state)) {
                release(*current_);
                current_.reset();
            } else if (current_->drained) {
                retire_current();  // played to its end
            }
        }
        for (auto it = retired_.begin(); it != retired_.end();) {
            leave(*it);  // one made after it was replaced
            if (!PA_STREAM_IS_GOOD(lib_.pa_stream_get_state(it->stream))) {
                lib_.pa_stream_unref(it->stream);
                it = retired_.erase(it);
            } else {
                ++it;
            }
        }
        // Whatever the server should have answered by now and has not: the
        // connection goes, with every stream on it.
        const auto now = Clock::now();
        bool late = current_ && now > current_->deadline;
        for (const Playback& p : retired_) late = late || now > p.deadline;
        if (late) drop_connection();
    }

    // Microseconds until the earliest deadline, or -1 (sleep until woken)
    // when nothing waits for the server.
    int next_wait() const {
        std::optional<Clock::time_point> first;
        auto consider = [&](Clock::time_point t) { first = first ? std::min(*first, t) : t; };
        if (context_ && lib_.pa_context_get_state(context_) != PA_CONTEXT_READY) consider(context_deadline_);
        if (current_) consider(current_->deadline);
        for (const Playback& p : retired_) consider(p.deadline);
        if (!first) return -1;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(*first - Clock::now()).count() + 1000;
        return static_cast<int>(std::clamp<long long>(us, 0, 10'000'000));
    }

    void open_stream() {
        Playback& p = *current_;
        const Decoder& d = *p.decoder;
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(d.info.samplerate),
                                  static_cast<std::uint8_t>(d.info.channels)};
        const pa_channel_map map = d.channel_map();
        pa_proplist* props = lib_.pa_proplist_new();
        // Every sound of the program is its alarm: the role "alarm" keeps it
        // from the desktop's "system sounds" volume (the role "event"),
        // which many people mute.
        lib_.pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "alarm");
        lib_.pa_proplist_sets(props, PA_PROP_MEDIA_FILENAME, p.path.c_str());
        const auto slash = p.path.find_last_of('/');
        lib_.pa_proplist_sets(props, PA_PROP_MEDIA_NAME,
                              slash == std::string::npos ? p.path.c_str() : p.path.c_str() + slash + 1);
        p.stream = lib_.pa_stream_new_with_proplist(context_, "Ringvaka", &spec, &map, props);
        lib_.pa_proplist_free(props);
        if (!p.stream) {
            current_.reset();
            return;
        }
        lib_.pa_stream_set_write_callback(p.stream, &Player::on_write, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(lib_.pa_usec_to_bytes(kBufferUsec, &spec));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        p.deadline = Clock::now() + kAnswerTime;
        if (lib_.pa_stream_connect_playback(p.stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            release(p);
            current_.reset();
        }
    }

    // The server asks for more: decoded straight into its buffer. At the
    // file's end the stream is drained, so that all of it is heard.
    static void on_write(pa_stream* s, std::size_t nbytes, void* self_) {
        auto* self = static_cast<Player*>(self_);
        if (!self->current_ || self->current_->stream != s) return;
        Playback& p = *self->current_;
        const Libraries& lib = self->lib_;
        p.deadline = Clock::now() + kAnswerTime;  // the server is alive
        if (p.ended) return;
        const std::size_t frame = p.decoder->frame_bytes();
        while (nbytes >= frame) {
            void* data = nullptr;
            std::size_t size = nbytes;
            if (lib.pa_stream_begin_write(s, &data, &size) < 0 || !data) return;
            const std::size_t frames = size / frame;
            if (frames == 0) {  // less than a frame of room: the next request brings more
                lib.pa_stream_cancel_write(s);
                return;
            }
            const sf_count_t got =
                lib.sf_readf_float(p.decoder->file, static_cast<float*>(data), static_cast<sf_count_t>(frames));
            if (got <= 0) {
                lib.pa_stream_cancel_write(s);
                p.ended = true;
                break;
            }
            const std::size_t bytes = static_cast<std::size_t>(got) * frame;
            if (lib.pa_stream_write(s, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
            nbytes = nbytes > bytes ? nbytes - bytes : 0;
            if (static_cast<std::size_t>(got) < frames) {
                p.ended = true;
                break;
            }
        }
        if (!p.ended) return;
        lib.pa_stream_set_write_callback(s, nullptr, nullptr);
        p.deadline = Clock::now() + kDrainTime;
        p.drain = lib.pa_stream_drain(
            s,
            [](pa_stream* st, int, void* me) {
                auto* player = static_cast<Player*>(me);
                if (player->current_ && player->current_->stream == st) player->current_->drained = true;
            },
            self);
    }

    Libraries lib_;
    pa_context* context_ = nullptr;
    Clock::time_point context_deadline_;
    std::optional<Playback> current_;
    std::list<Playback> retired_;  // replaced or played out, not yet gone from the server

    std::mutex mutex_;
    pa_mainloop* loop_ = nullptr;  // under mutex_ while the thread runs
    std::optional<std::string> request_;
    bool quit_ = false;
    bool ended_ = false;
    std::condition_variable ended_cv_;
    std::thread thread_;  // last: starts once everything above is made
};

PulseSound::PulseSound() = default;

PulseSound::~PulseSound() {
    if (player_ && !player_->stop()) (void)player_.release();  // the thread still uses it
}

void PulseSound::play(const std::string& path) {
    if (path.empty()) return;
    if (!player_) player_ = std::make_unique<Player>();
    player_->play(path);
}

}  // namespace ringvaka::qt
