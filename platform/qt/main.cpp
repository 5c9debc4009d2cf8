// Ringvaka on Linux: the Qt program.
#include <QApplication>
#include <QImageReader>
#include <fontconfig/fontconfig.h>

#include <csignal>
#include <thread>

#include "core/program_info.h"
#include "platform/qt/caret.h"
#include "platform/qt/typeface.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/window_system.h"
#include "storage/settings.h"
#include "ui/environment.h"
#include "ui/module1.h"

namespace {
void file_too_large(int) {}
}  // namespace

int main(int argc, char** argv) {
    // Writing past a file-size limit then fails with an error, as on a full
    // disk, instead of killing the program: a setup.ini that cannot be
    // written is skipped, and Avsluta still ends the program normally. A
    // handler rather than ignoring the signal, so that the programs started
    // at a ring get the default back.
    std::signal(SIGXFSZ, file_too_large);
    // The first font anything asks for makes fontconfig read its whole
    // configuration and every font folder's cache: a good part of the start,
    // and none of it needs the display. It runs on a thread of its own while
    // Qt connects to the display and loads its platform plugins, and is
    // waited for before the program's font is chosen, the first font asked
    // for (a configuration that the main thread asked for first would just
    // be made twice, one copy kept).
    std::jthread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    // Qt's style draws the frames' borders from a PNG of its own, and the
    // first image read loads every image-format plugin on the system to ask
    // each whether it reads the file. They are loaded now on a thread of
    // their own, while the windows are made, so the first drawing does not
    // wait for them. Every plugin folder stays searched, for the plugins Qt
    // loads later (Wayland's shell integration and decorations, input
    // methods, platform themes, the image formats an icon theme needs).
    std::jthread image_plugins([] { QImageReader::supportedImageFormats(); });
    QApplication::setApplicationName(QStringLiteral("Ringvaka"));
    QApplication::setDesktopFileName(QString::fromLatin1(ringvaka::program::id));
    // The window stays loaded while hidden; only Avsluta (or the system's close
    // of the hidden window) ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    ringvaka::qt::install_translations(app);
    // Every window sets this font itself; as the default too, no widget ever
    // loads the system's default face first (a text box lays out its empty
    // text in the default font while it is being made).
    fonts.join();
    QApplication::setFont(ringvaka::qt::program_font());
    QApplication::setWindowIcon(ringvaka::qt::picture_icon(ringvaka::Picture::AppIcon));
    // A caret left alone stops blinking, so a shown window with the focus in
    // a text box does not wake the program twice a second.
    ringvaka::qt::CaretRest caret;

    ringvaka::qt::PulseSound sound;  // destroyed last of the services: stops a sound still playing
    ringvaka::qt::DesktopLauncher launcher;
    ringvaka::qt::QtTrayIcon tray;
    ringvaka::qt::LocalClock clock;
    ringvaka::qt::QtWindowSystem windows(&tray);
    ringvaka::ui::Environment env{windows,
                                  sound,
                                  launcher,
                                  tray,
                                  clock,
                                  ringvaka::fil_finns,
                                  ringvaka::program_places(ringvaka::qt::layout_facts())};
    auto main_window = ringvaka::ui::Module1(env);
    if (windows.ended()) return 0;
    return QApplication::exec();
}
