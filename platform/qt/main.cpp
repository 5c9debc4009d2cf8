// Ringvaka on Linux: the Qt program.
#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_services.h"
#include "storage/settings.h"
#include "ui/environment.h"
#include "ui/module1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ringvaka"));
    QApplication::setDesktopFileName(QStringLiteral("ringvaka"));
    // The window stays loaded while hidden; only Avsluta (or the system's close
    // of the hidden window) ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    ringvaka::qt::install_translations(app);
    QApplication::setWindowIcon(ringvaka::qt::picture_icon(ringvaka::Picture::AppIcon));

    ringvaka::qt::CanberraSound sound;  // destroyed last of the services: stops a sound still playing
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
                                  ringvaka::qt::program_directory()};
    auto main_window = ringvaka::ui::Module1(env);
    if (windows.ended()) return 0;
    return QApplication::exec();
}
