// The system services on Windows: the sound, the shell launch and the clock,
// and what the program knows about itself (its folder, its version, its icon).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "services/services.h"

namespace ringvaka::win32 {

// A function of a system DLL, found by its name; nullptr where the system
// has none. With load, the DLL is loaded from the system folder at this first
// need and stays: the shell's and COM's DLLs are not loaded at start, before
// the window, which needs neither. A Windows 7 without the update that brings
// LOAD_LIBRARY_SEARCH_SYSTEM32 refuses the flag; there the plain load finds
// the system's own copy of a known DLL (shell32, ole32) all the same.
template <class F>
F system_function(const wchar_t* dll, const char* name, bool load = false) {
    HMODULE m = GetModuleHandleW(dll);
    if (!m && load) m = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!m && load && GetLastError() == ERROR_INVALID_PARAMETER) m = LoadLibraryW(dll);
    FARPROC p = m ? GetProcAddress(m, name) : nullptr;
    // Through void (*)(): the one function pointer type that converts to any.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

// A WAV file played once in the background through the wave mapper and the
// system's codecs, by a thread of its own: a new sound replaces the one that
// plays, and a sound device that is gone or does not answer never holds the
// caller. What is not a WAV file goes to sndPlaySoundA (W for a path the code
// page cannot hold), never the default sound. See sound.cpp.
class Sound : public SoundService {
public:
    Sound();
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    void play(const std::string& path) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    HANDLE thread_ = nullptr;
};

// ShellExecuteA (W for a path the code page cannot hold) with the main
// window as owner.
class ShellLauncher : public Launcher {
public:
    explicit ShellLauncher(std::function<HWND()> owner) : owner_(std::move(owner)) {}
    void open(const std::string& path) override;

private:
    std::function<HWND()> owner_;
};

// Enters the single-threaded apartment that the shell and the accessibility
// service expect of a window thread, once, on first need, and stays in it
// for the rest of the run. False when the thread cannot have one.
bool enter_apartment();

// The local time of day.
class SystemClock : public Clock {
public:
    ClockTime now() override;
};

// The folder of the running executable, as UTF-8, without a trailing '\'.
std::string program_directory();

// The file version of the running executable from its version resource;
// false when it has none.
bool program_version(int& major, int& minor);

// The application icon at the given size in pixels; the system's default
// application icon when the executable carries none. Shared: never destroy it.
HICON app_icon(int size);
// The icon of a picture at a size; a picture it does not know is a
// ProgrammingError, never another picture.
HICON picture_icon(Picture picture, int size);

}  // namespace ringvaka::win32
