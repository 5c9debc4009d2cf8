// Recording stand-ins for the system services and a clock the test sets.
// Each recorder keeps what it was asked in its own fields; given a Log, it
// also writes each call there as "<service>.<call>(<arguments>)", so a test
// can compare whole sequences across the windows and the services.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/services.h"

namespace ringvaka::test {

class Log {
public:
    std::vector<std::string> lines;
    // A fault armed for a call, keyed by its name ("tray.ToolTipText",
    // "frmmain.setFocus") or by its whole recorded line: the call is
    // recorded, then the fault throws.
    std::map<std::string, std::function<void()>> faults;

    void call(const std::string& key, const std::string& line) {
        lines.push_back(line);
        if (auto it = faults.find(key); it != faults.end()) it->second();
        if (auto it = faults.find(line); it != faults.end()) it->second();
    }
    std::size_t mark() const { return lines.size(); }
    std::vector<std::string> since(std::size_t mark) const {
        return {lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end()};
    }
    bool contains(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // Position of the first line equal to line, or -1.
    long indexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<long>(i);
        return -1;
    }
};

inline std::string str(Picture) { return "AppIcon"; }

class RecordingSound : public SoundService {
public:
    explicit RecordingSound(Log* log = nullptr) : log_(log) {}
    void play(const std::string& path) override {
        played.push_back(path);
        if (log_) log_->call("sound.play", "sound.play(" + path + ")");
    }
    std::vector<std::string> played;

private:
    Log* log_;
};

class RecordingLauncher : public Launcher {
public:
    explicit RecordingLauncher(Log* log = nullptr) : log_(log) {}
    void open(const std::string& path) override {
        opened.push_back(path);
        if (log_) log_->call("launcher.open", "launcher.open(" + path + ")");
    }
    std::vector<std::string> opened;

private:
    Log* log_;
};

class RecordingTray : public TrayIcon {
public:
    explicit RecordingTray(Log* log = nullptr) : log_(log) {}
    void ToolTipText(const std::string& text) override {
        tooltip = text;
        if (log_) log_->call("tray.ToolTipText", "tray.ToolTipText(" + text + ")");
    }
    void IconPicture(Picture p) override {
        ++pictures;
        if (log_) log_->call("tray.IconPicture", "tray.IconPicture(" + str(p) + ")");
    }
    void ShowIcon() override {
        shown = true;
        if (onShow) onShow();
        if (log_) log_->call("tray.ShowIcon", "tray.ShowIcon()");
    }
    std::function<void()> onShow;  // runs at ShowIcon
    bool available() const override { return hasTray; }
    std::string tooltip;
    int pictures = 0;
    bool shown = false;
    bool hasTray = true;

private:
    Log* log_;
};

// The time of day the test sets, or the one a simulation gives.
class SetClock : public Clock {
public:
    explicit SetClock(ClockTime start = {0, 0}) : time(start) {}
    explicit SetClock(std::function<ClockTime()> from) : source(std::move(from)) {}
    ClockTime now() override { return source ? source() : time; }
    ClockTime time{0, 0};
    std::function<ClockTime()> source;
};

}  // namespace ringvaka::test
