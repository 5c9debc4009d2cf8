// The Qt program put together in the test process: its real windows on the
// offscreen platform, recording sound, launcher and tray, a clock the test
// sets and a temporary program folder. Files for the folder are placed
// before start().
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "platform/qt/form_view.h"
#include "platform/qt/window_system.h"
#include "storage/settings.h"
#include "support/program_folder.h"
#include "support/recorders.h"
#include "ui/environment.h"
#include "ui/frmmain.h"
#include "ui/module1.h"

namespace ringvaka::test {

struct QtProgram {
    ProgramFolder folder;
    RecordingSound sound;
    RecordingLauncher launcher;
    RecordingTray tray;
    SetClock clock{ClockTime{9, 0}};
    int quits = 0;  // times the program ended
    qt::QtWindowSystem windows{nullptr, [this] { ++quits; }};
    ui::Environment env{windows, sound, launcher, tray, clock, fil_finns, folder.dir()};
    std::unique_ptr<ui::frmmain> main;

    // The start procedure; the main window shown and active.
    void start() {
        main = ui::Module1(env);
        QApplication::setActiveWindow(window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    qt::QtFormView& view() { return dynamic_cast<qt::QtFormView&>(main->view()); }
    QWidget* window() { return view().window(); }
};

}  // namespace ringvaka::test
