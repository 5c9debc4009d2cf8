/*
 * Carries out the form logic's calls on a window and brings the window system's events back to the
 * form. A call on a control first finds its row in the form's table, which throws for a control of
 * another form, and then goes to a backend hook or, for the browse lists, to the list model. The
 * model answers through a callback that redraws the changed list and renames the lists. Events
 * enter through noexcept functions that run the form's handlers inside steg.
 */
#include "ui/form_view.h"

#include "ui/accessibility.h"
#include "ui/browse_lists.h"
#include "services/steg.h"
#include "ui/view.h"

namespace ringvaka::ui {

namespace {

// The program's one picture; any other value is a fault of the program.
void require_known(Picture picture) {
    // With no default label, a compiler can warn when Picture gains a value that has no case here;
    // a value cast from outside the enum falls through to the throw.
    switch (picture) {
        case Picture::AppIcon: return;
    }
    throw ProgrammingError("no picture " + std::to_string(static_cast<int>(picture)), errors::kWrongKind);
}

constexpr std::string_view kTitle = "Ringvaka";

}  // namespace

// The form and the owner are kept, not copied, so both must outlive the view. The form must also
// be fully constructed, since spec() is virtual.
FormView::FormView(Form& form, FormView* owner) : form_(form), spec_(form.spec()), owner_(owner) {}

// Defined here because the header only declares BrowseLists, and destroying lists_ needs the whole
// type.
FormView::~FormView() = default;

// ---- Controls

void FormView::setText(ControlId control, const std::string& text) {
    require(row(control), Call::Text);
    setControlText(control, text);
}

std::string FormView::text(ControlId control) const {
    require(row(control), Call::Text);
    return controlText(control);
}

void FormView::setEnabled(ControlId control, bool enabled) {
    // Called only for its check: it throws before the hook can see a foreign control.
    row(control);
    setControlEnabled(control, enabled);
}

bool FormView::isEnabled(ControlId control) const {
    row(control);
    return controlEnabled(control);
}

void FormView::setVisible(ControlId control, bool visible) {
    row(control);
    setControlVisible(control, visible);
}

void FormView::setBold(ControlId control, bool bold) {
    row(control);
    setControlBold(control, bold);
}

void FormView::setColour(ControlId control, Colour colour) {
    row(control);
    setControlColour(control, colour);
}

void FormView::setLeft(ControlId control, int twips) {
    row(control);
    setControlLeft(control, twips);
}

void FormView::setPicture(ControlId control, Picture picture) {
    const ControlSpec& c = row(control);
    require(c, Call::Picture);
    require_known(picture);
    setControlPicture(control, picture, picture_size(c));
}

void FormView::setFocus(ControlId control) {
    row(control);
    setControlFocus(control);
}

// ---- The lists: the model's rules

void FormView::prepareLists() {
    if (BrowseLists::listedIn(spec_)) lists_ = makeLists();
}

void FormView::startLists() {
    if (!lists_) return;
    // Set before attach(), so that no change the model reports from then on is missed.
    lists_->shown = [this](BrowseList list) { listShown(list); };
    lists_->attach(form_);
    nameLists();
}

BrowseLists& FormView::lists() const {
    if (!lists_) throw ProgrammingError(std::string(spec_.name) + " has no lists", errors::kWrongKind);
    return *lists_;
}

void FormView::listShown(BrowseList list) {
    for (const ControlSpec& c : spec_.controls) {
        const ControlId id = spec_.idOf(c);
        // listOf is empty for a control that is not a list, and empty equals no list.
        if (lists_->listOf(id) == list) showListItems(id);
    }
    nameLists();
}

// Each list is named by what it shows now.
void FormView::nameLists() {
    // Two passes, because a name may need the value of a list further down the table.
    std::string drive, folder, pattern;
    for (const ControlSpec& c : spec_.controls) {
        const ControlId id = spec_.idOf(c);
        const auto list = lists_->listOf(id);
        if (list == BrowseList::Drives) drive = lists_->listPath(id);
        if (list == BrowseList::Folders) folder = lists_->listPath(id);
        if (list == BrowseList::Files) pattern = lists_->pattern(id);
    }
    for (const ControlSpec& c : spec_.controls) {
        const ControlId id = spec_.idOf(c);
        if (lists_->listOf(id)) setControlName(id, list_name(c.kind, drive, folder, pattern));
    }
}

void FormView::setListPath(ControlId control, const std::string& path) {
    row(control);
    // Told before the model acts, so this call comes ahead of those that change handlers make
    // during it.
    listCalled("setListPath", control, path);
    lists().setListPath(control, path);
}

std::string FormView::listPath(ControlId control) const {
    row(control);
    return lists().listPath(control);
}

void FormView::setPattern(ControlId control, const std::string& pattern) {
    row(control);
    listCalled("setPattern", control, pattern);
    lists().setPattern(control, pattern);
}

std::string FormView::pattern(ControlId control) const {
    row(control);
    return lists().pattern(control);
}

std::string FormView::selectedFile(ControlId control) const {
    row(control);
    return lists().selectedFile(control);
}

// ---- The timer

void FormView::setTimerInterval(int ms) {
    if (!spec_.hasTimer) throw ProgrammingError(std::string(spec_.name) + " has no timer");
    setTimer(ms < 0 ? 0 : ms);
}

// ---- The window

void FormView::setWindowIcon(Picture picture) {
    require_known(picture);
    setIcon(picture);
}

Point FormView::firstPlace(int width, int height, const Rect& ownWorkArea) const {
    const Rect work = owner_ ? owner_->workArea() : ownWorkArea;
    Rect ownerFrame;
    // A hidden owner still decides the work area, but its frame is not used.
    const bool ownerShown = owner_ && owner_->windowVisible();
    if (ownerShown) ownerFrame = owner_->frame();
    return window_place(spec_.startPosition, width, height, ownerShown ? &ownerFrame : nullptr, work);
}

void FormView::place() {
    if (placed_) return;
    // Set before the move, so a later show(), as from the tray icon, does not place the window
    // again.
    placed_ = true;
    const Rect own = frame();
    const Point at = firstPlace(own.width, own.height, owner_ ? Rect{} : workArea());
    moveFrame(at.x, at.y);
}

void FormView::show() {
    place();
    showWindow();
}

void FormView::showModal() {
    place();
    runModal();
}

void FormView::hide() { hideWindow(); }

void FormView::minimise() { minimiseWindow(); }

bool FormView::isVisible() const { return windowVisible(); }

void FormView::activate() { activateWindow(); }

void FormView::close() {
    closeWindow();
    if (!owner_) endRun();
}

MessageAnswer FormView::messageBox(const std::string& text, MessageKind kind) {
    return showMessage(kTitle, text, kind);
}

// ---- Events

void FormView::controlEvent(ControlId control, Event event) noexcept {
    steg([&] { form_.raise(control, event); });
}

void FormView::timerTick() noexcept {
    steg([&] { form_.timer(); });
}

void FormView::closeRequest() noexcept {
    steg([&] {
        bool cancel = false;
        // If unload throws, cancel keeps the value it had: still false means the window closes,
        // already true means it stays.
        steg([&] { form_.unload(cancel); });
        if (!cancel) close();
    });
}

}  // namespace ringvaka::ui
