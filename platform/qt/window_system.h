// The window system on Linux: Qt Widgets windows built from the forms'
// control tables, and the application's set-up that is not main()'s own.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

#include "ui/view.h"

class QApplication;

namespace ringvaka::qt {

class QtTrayIcon;

// Loads Qt's own translations for the user's locale, so that the standard
// buttons speak the user's language. Returns whether a catalogue was found.
bool install_translations(QApplication& app);

class QtWindowSystem : public ui::WindowSystem {
public:
    // quit leaves the event loop; tests give their own.
    explicit QtWindowSystem(QtTrayIcon* tray = nullptr, std::function<void()> quit = {});
    void initCommonControls() override;
    std::unique_ptr<ui::FormView> createView(ui::Form& form, ui::FormView* owner) override;
    // Takes the tray icon away and leaves the event loop at once: no close
    // event, nothing written.
    void endProgram() override;
    bool ended() const { return ended_; }
    // A window's first expose draws it: the step runs on the turn of the
    // event loop after the last visible top-level window was first exposed.
    void afterFirstDrawing(std::chrono::milliseconds latest, std::function<void()> step) override;

private:
    QObject waiting_;  // the steps waiting for a first drawing go with the window system
    QtTrayIcon* tray_;
    std::function<void()> quit_;
    bool ended_ = false;
};

}  // namespace ringvaka::qt
