// Ringvaka on Windows: the services and the window system of this platform,
// handed to the start procedure; then the message loop until the end.
#include <windows.h>

#include "platform/win32/services_win32.h"
#include "platform/win32/tray.h"
#include "platform/win32/window_system.h"
#include "storage/settings.h"
#include "ui/module1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace ringvaka;
    win32::Win32WindowSystem windows;
    win32::Sound sound;
    win32::NotifyIcon tray;
    win32::ShellLauncher launcher([&windows] { return windows.mainWindow(); });
    win32::SystemClock clock;
    // Installed or not, the Windows program keeps everything beside itself:
    // its installer puts it into a folder of the user's own.
    ui::Environment env{windows, sound, launcher, tray, clock, &fil_finns, win32::program_directory()};
    win32::program_version(env.versionMajor, env.versionMinor);

    // "Avsluta" ends the program on the spot: no close request, nothing
    // more written; only the tray icon is taken away first.
    windows.onEndProgram = [&tray] {
        tray.remove();
        ExitProcess(0);
    };

    auto huvudfönster = ui::Module1(env);
    const int code = windows.run();
    // The main window unloaded (a close request while hidden): the tray icon
    // goes with it.
    tray.remove();
    return code;
}
