// Shared pieces of the Qt backend tests: recording services, a temporary
// folder, and a wait that keeps the event loop running.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "services/services.h"

namespace ringvaka::test {

class RecordingSound : public SoundService {
public:
    void play(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

class RecordingLauncher : public Launcher {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

class RecordingTray : public TrayIcon {
public:
    void ToolTipText(const std::string& text) override { tooltip = text; }
    void IconPicture(Picture) override { ++pictures; }
    void ShowIcon() override { shown = true; }
    bool available() const override { return true; }
    std::string tooltip;
    int pictures = 0;
    bool shown = false;
};

class SetClock : public Clock {
public:
    ClockTime now() override { return time; }
    ClockTime time{10, 0};
};

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "ringvaka-qt-XXXXXX").string();
        path_ = ::mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::string path_;
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A RIFF/WAVE header and a little silence: enough for anything that looks at
// the file's start.
inline std::string tiny_wav() {
    std::string w = "RIFF";
    w += std::string("\x24\x00\x00\x00", 4);
    w += "WAVEfmt ";
    return w + std::string(28, '\0');
}

// Runs the event loop until the condition holds or the time is up.
inline bool wait_for(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace ringvaka::test
