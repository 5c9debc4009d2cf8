// A recording window system for the form logic: views that keep what they
// show in plain state and write every call that changes something to the
// shared Log as "<form>.<call>(<arguments>)", next to the recording services'
// lines, so a test can compare whole sequences. Queries (text(), isEnabled(),
// ...) change nothing and are not recorded.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/alarm.h"
#include "services/services.h"
#include "storage/settings.h"
#include "support/program_folder.h"
#include "support/recorders.h"
#include "ui/browse_lists.h"
#include "ui/environment.h"
#include "ui/frmbladdra.h"
#include "ui/view.h"

namespace ringvaka::ui::fake {

using test::Log;
using test::str;

inline std::function<void()> throwsFailure(int number) {
    return [number] { throw Failure(number, "fake failure"); };
}
inline std::function<void()> throwsOther() {
    return [] { throw std::runtime_error("fake trouble"); };
}

inline std::string str(bool b) { return b ? "true" : "false"; }
inline std::string str(Colour c) {
    return c.kind == Colour::Rgb
               ? "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"
               : "buttonText";
}

// Paths in the platform's own form: "C:\" and "C:\Ljud" on Windows, "/" and
// "/Ljud" elsewhere.
inline std::string sep() { return std::string(1, sökvägsavgränsare()); }
inline std::string root() { return sökvägsavgränsare() == '\\' ? "C:\\" : "/"; }
inline std::string otherDrive() { return sökvägsavgränsare() == '\\' ? "D:\\" : "/media/usb"; }
inline std::string under(const std::string& folder, const std::string& name) {
    return folder.back() == sökvägsavgränsare() ? folder + name : folder + sep() + name;
}
// How the drive list shows and reports a drive.
inline std::string driveLabel(const std::string& driveRoot) { return driveRoot + " [disk]"; }

// What one view shows; it outlives the view so a test can look after a
// dialog has closed.
struct ControlState {
    std::string text;
    bool enabled = true, visible = true, bold = false;
    Colour colour = Colour::buttonText();
    int left = 0;
    std::optional<Picture> picture;
    PictureSize pictureSize = PictureSize::Large;
    std::string listPath, pattern, selected;
    std::string spokenName;  // what a screen reader says for a list
};
struct ViewState {
    std::string form, owner;
    std::map<std::string, ControlState, std::less<>> controls;
    int timerInterval = 0;
    bool visible = false, minimised = false, active = false, closed = false, destroyed = false;
    std::optional<Picture> icon;
    std::string focus;
    Rect frame;  // on the fake screen, in pixels
    std::string messageTitle;  // of the last message box
    // A control of this window; one of another window is refused as the
    // backends refuse it.
    ControlState& at(ControlId c) {
        if (c.form() != form) throw ProgrammingError(std::string(c.name()) + " is not a control of " + form);
        return controls.at(std::string(c.name()));
    }
    const ControlState& at(ControlId c) const { return const_cast<ViewState*>(this)->at(c); }
};

class FakeWindows;

// The browse dialog's lists: the program's own list model over the fake disk.
class FakeLists : public BrowseLists {
public:
    explicit FakeLists(FakeWindows& w) : BrowseLists(style()), w_(w) {}

protected:
    std::vector<Drive> listDrives() override;
    bool driveReady(const Drive&) override { return true; }
    std::string currentFolder() override;
    std::optional<std::string> absolute(const std::string& text) override;
    bool listFolder(const std::string& folder, std::vector<Entry>& entries) override;

private:
    static PathStyle style() { return sökvägsavgränsare() == '\\' ? PathStyle::Windows : PathStyle::Posix; }
    FakeWindows& w_;
};

// The third backend: the form view base with hooks that keep what a window
// shows in plain state and record each change.
class FakeView : public FormView {
public:
    FakeView(FakeWindows& windows, Form& form, FormView* owner, std::shared_ptr<ViewState> state);
    ~FakeView() override;

    // What the user does inside a shown window.
    void userClick(ControlId c) { controlEvent(c, Event::Click); }
    void userSelect(const std::string& file);        // in the file list, which holds it from then on
    void userOpenFolder(const std::string& folder);  // in the folder list
    void userType(ControlId c, const std::string& t) { s_->at(c).text = t; }
    void userClose() { closeRequest(); }  // the close box
    ViewState& state() { return *s_; }

protected:
    void setControlText(ControlId c, const std::string& t) override {
        rec("setText", std::string(c.name()) + ", " + t);
        s_->at(c).text = t;
    }
    std::string controlText(ControlId c) const override { return s_->at(c).text; }
    void setControlEnabled(ControlId c, bool e) override {
        rec("setEnabled", std::string(c.name()) + ", " + str(e));
        s_->at(c).enabled = e;
    }
    bool controlEnabled(ControlId c) const override { return s_->at(c).enabled; }
    void setControlVisible(ControlId c, bool v) override {
        rec("setVisible", std::string(c.name()) + ", " + str(v));
        s_->at(c).visible = v;
    }
    void setControlBold(ControlId c, bool b) override {
        rec("setBold", std::string(c.name()) + ", " + str(b));
        s_->at(c).bold = b;
    }
    void setControlColour(ControlId c, Colour col) override {
        rec("setColour", std::string(c.name()) + ", " + str(col));
        s_->at(c).colour = col;
    }
    void setControlLeft(ControlId c, int twips) override {
        rec("setLeft", std::string(c.name()) + ", " + std::to_string(twips));
        s_->at(c).left = twips;
    }
    void setControlPicture(ControlId c, Picture p, PictureSize size) override {
        rec("setPicture", std::string(c.name()) + ", " + str(p));
        s_->at(c).picture = p;
        s_->at(c).pictureSize = size;
    }
    void setControlFocus(ControlId c) override {
        rec("setFocus", std::string(c.name()));
        s_->focus = std::string(c.name());
    }
    void setControlName(ControlId c, const std::string& name) override { s_->at(c).spokenName = name; }

    std::unique_ptr<BrowseLists> makeLists() override;
    void showListItems(ControlId list) override;
    void listCalled(std::string_view call, ControlId c, const std::string& argument) override {
        rec(std::string(call), std::string(c.name()) + ", " + argument);
    }

    void setTimer(int ms) override {
        rec("setTimerInterval", std::to_string(ms));
        s_->timerInterval = ms;
    }
    void setIcon(Picture p) override {
        rec("setWindowIcon", str(p));
        s_->icon = p;
    }
    void showWindow() override {
        rec("show", "");
        s_->visible = true;
    }
    void runModal() override;
    void hideWindow() override {
        rec("hide", "");
        s_->visible = false;
    }
    void minimiseWindow() override {
        rec("minimise", "");
        s_->minimised = true;
    }
    bool windowVisible() const override { return s_->visible; }
    void activateWindow() override {
        rec("activate", "");
        s_->active = true;
    }
    void closeWindow() override {
        rec("close", "");
        s_->closed = true;
        s_->visible = false;
    }
    void endRun() override;
    MessageAnswer showMessage(std::string_view title, const std::string& text, MessageKind kind) override;
    Rect frame() const override { return s_->frame; }
    Rect workArea() const override;
    void moveFrame(int left, int top) override {
        s_->frame.left = left;
        s_->frame.top = top;
    }

private:
    void rec(const std::string& call, const std::string& args);
    FakeWindows& w_;
    std::shared_ptr<ViewState> s_;
};

class FakeWindows : public WindowSystem {
public:
    explicit FakeWindows(Log& l) : log(l) {
        folders = {root(), under(root(), "start"), under(root(), "Ljud"), otherDrive(),
                   under(otherDrive(), "Musik")};
        drives = {root(), otherDrive()};
        startFolder = under(root(), "start");
    }

    Log& log;
    // The disk the list controls see: the folders that exist, the files in
    // them and the drives.
    std::set<std::string> folders;
    std::map<std::string, std::set<std::string>> files;
    std::vector<std::string> drives;
    std::string startFolder;  // the process's current folder

    // What the user does while a form is shown modally, one script per
    // showing, in order; a showing without a script closes at once (as if
    // by the close box).
    std::map<std::string, std::deque<std::function<void(FakeView&)>>> modalScripts;
    // Answers of message boxes, in order; without one, OK for a warning and
    // No for the question.
    std::deque<MessageAnswer> answers;
    // Runs when a message box is shown, before it is answered.
    std::function<void(const std::string&, MessageKind)> onMessageBox;

    // Every view made, per form, in order.
    std::map<std::string, std::vector<std::shared_ptr<ViewState>>> views;
    ViewState& last(const std::string& form) { return *views.at(form).back(); }
    bool ended = false;
    // The fake screen's work area.
    Rect workArea{0, 0, 1024, 738};

    void initCommonControls() override { log.call("windows.initCommonControls", "windows.initCommonControls()"); }
    std::unique_ptr<FormView> createView(Form& form, FormView* owner) override {
        const FormSpec& spec = form.spec();
        auto s = std::make_shared<ViewState>();
        s->form = std::string(spec.name);
        if (auto* o = dynamic_cast<FakeView*>(owner)) s->owner = o->state().form;
        for (const ControlSpec& c : spec.controls) {
            ControlState cs;
            cs.text = std::string(c.caption);
            cs.enabled = c.enabled;
            cs.visible = c.visible;
            cs.bold = c.bold;
            cs.left = c.left;
            if (c.appIcon) cs.picture = Picture::AppIcon;
            s->controls.emplace(std::string(c.name), cs);
        }
        if (spec.appIcon) s->icon = Picture::AppIcon;
        // A frame of four pixels round the client area, and a title bar.
        s->frame = {0, 0, (spec.clientWidth + 7) / 15 + 8, (spec.clientHeight + 7) / 15 + 30};
        views[s->form].push_back(s);
        log.call("windows.createView", "windows.createView(" + s->form + ", owner " +
                                           (s->owner.empty() ? "none" : s->owner) + ")");
        auto view = std::make_unique<FakeView>(*this, form, owner, s);
        return view;
    }
    void endProgram() override {
        log.call("windows.endProgram", "windows.endProgram()");
        ended = true;
    }
    // Steps waiting for the windows' first drawing; drawn() runs them, as the
    // event loop does once the windows shown have been drawn.
    std::vector<std::function<void()>> waitingForDrawing;
    void afterFirstDrawing(std::chrono::milliseconds latest, std::function<void()> step) override {
        log.call("windows.afterFirstDrawing",
                 "windows.afterFirstDrawing(" + std::to_string(latest.count()) + " ms)");
        waitingForDrawing.push_back(std::move(step));
    }
    void drawn() {
        auto steps = std::move(waitingForDrawing);
        waitingForDrawing.clear();
        for (auto& step : steps) step();
    }
};

inline FakeView::FakeView(FakeWindows& w, Form& form, FormView* owner, std::shared_ptr<ViewState> s)
    : FormView(form, owner), w_(w), s_(std::move(s)) {
    prepareLists();
    startLists();
}

inline std::unique_ptr<BrowseLists> FakeView::makeLists() { return std::make_unique<FakeLists>(w_); }

// What a list shows, kept in the state a test looks at.
inline void FakeView::showListItems(ControlId id) {
    ControlState& cs = s_->at(id);
    cs.listPath = lists().listPath(id);
    if (lists().listOf(id) == BrowseList::Files) {
        cs.pattern = lists().pattern(id);
        cs.selected = lists().selectedFile(id);
    }
}

inline Rect FakeView::workArea() const { return w_.workArea; }

inline void FakeView::endRun() { w_.endProgram(); }

inline FakeView::~FakeView() {
    s_->destroyed = true;
    w_.log.lines.push_back(s_->form + ".destroyed");
}

inline void FakeView::rec(const std::string& call, const std::string& args) {
    w_.log.call(s_->form + "." + call, s_->form + "." + call + "(" + args + ")");
}

inline void FakeView::userSelect(const std::string& file) {
    const std::string folder = lists().listPath(frmbläddra::File1);
    w_.files[folder].insert(file);
    lists().setPattern(frmbläddra::File1, lists().pattern(frmbläddra::File1));  // listed again, with the file
    const auto& names = lists().files();
    const auto it = std::find(names.begin(), names.end(), file);
    if (it == names.end()) throw std::logic_error(file + " is not one of the listed files");
    lists().selectFile(static_cast<std::size_t>(it - names.begin()));
}

// The folder list shows the folder, as a double-click on it would.
inline void FakeView::userOpenFolder(const std::string& folder) { lists().setListPath(frmbläddra::Dir1, folder); }

inline std::vector<BrowseLists::Drive> FakeLists::listDrives() {
    std::vector<Drive> out;
    for (const auto& d : w_.drives) out.push_back({driveLabel(d), d});
    return out;
}

inline std::string FakeLists::currentFolder() { return w_.startFolder; }

inline std::optional<std::string> FakeLists::absolute(const std::string& text) {
    if (root_length(style(), text) == 0) return plain_folder(style(), under(w_.startFolder, text));
    return plain_folder(style(), text);
}

inline bool FakeLists::listFolder(const std::string& folder, std::vector<Entry>& entries) {
    if (!w_.folders.count(folder)) return false;
    for (const auto& f : w_.folders) {
        const std::size_t cut = f.find_last_of(sökvägsavgränsare());
        if (f == folder || cut == std::string::npos) continue;
        const std::string parent = f.substr(0, std::max(cut, root_length(style(), f)));
        if (parent == folder) entries.push_back({f.substr(cut + 1), Entry::Folder, false});
    }
    const auto it = w_.files.find(folder);
    if (it != w_.files.end())
        for (const auto& name : it->second) entries.push_back({name, Entry::File, false});
    return true;
}

inline void FakeView::runModal() {
    rec("showModal", "");
    s_->visible = true;
    auto& queue = w_.modalScripts[s_->form];
    if (!queue.empty()) {
        auto script = std::move(queue.front());
        queue.pop_front();
        script(*this);
    }
    s_->visible = false;
}

inline MessageAnswer FakeView::showMessage(std::string_view title, const std::string& text, MessageKind kind) {
    s_->messageTitle = std::string(title);
    rec("messageBox", std::string(kind == MessageKind::Warning ? "Warning" : "Question") + ", " + text);
    if (w_.onMessageBox) w_.onMessageBox(text, kind);
    if (!w_.answers.empty()) {
        MessageAnswer a = w_.answers.front();
        w_.answers.pop_front();
        return a;
    }
    return kind == MessageKind::Warning ? MessageAnswer::Ok : MessageAnswer::No;
}

// Everything a form needs, faked; the settings files are real, in a
// temporary program folder. Files for the presence test are listed in
// `files`; any other path is not found.
struct Rig {
    Log log;
    FakeWindows windows{log};
    test::RecordingSound sound{&log};
    test::RecordingLauncher launcher{&log};
    test::RecordingTray tray{&log};
    test::SetClock clock{ClockTime{9, 0}};
    test::ProgramFolder dir;
    std::map<std::string, FileAnswer> files;
    Environment env{windows, sound, launcher, tray, clock,
                    [this](const std::string& p) {
                        auto it = files.find(p);
                        return it == files.end() ? FileAnswer{FileAnswer::NotFound, 0} : it->second;
                    },
                    dir.dir()};
};

}  // namespace ringvaka::ui::fake
