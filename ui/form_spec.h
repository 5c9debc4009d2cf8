// The windows as data: each form's controls as a table that both backends
// build real widgets from. Positions and sizes are twips (1440 to the inch,
// 15 to a pixel at 96 dpi); a control inside a frame is placed relative to the
// frame's top-left corner.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "services/programming_error.h"

namespace ringvaka::ui {

enum class ControlKind {
    Frame,      // a group box with an empty caption
    Label,
    TextBox,
    Button,
    Image,      // shows a Picture
    DriveList,  // the browse dialog's three lists
    DirList,
    FileList,
};

struct ControlSpec {
    std::string_view name;     // "cmdaktivera"
    ControlKind kind;
    std::string_view parent;   // "" for the window itself, else a frame's name
    std::string_view caption;  // caption or initial text ("" when none)
    int left, top, width, height;  // twips
    int tabIndex;              // -1 for controls without one (images)
    std::string_view tooltip = {};
    bool bold = false;
    bool enabled = true;
    bool visible = true;
    int maxLength = 0;         // text boxes: most characters the user may type; 0 = no limit
    bool borderless = false;   // text boxes drawn like a label (button-face background)
    std::string_view pattern = {};  // file list: the initial name pattern
    int indent = 0;            // folder list: how much further in each level of depth is drawn, twips
    bool appIcon = false;      // images: shows the application icon at design
    // The label whose caption names this control for a screen reader (text
    // boxes and the status words); "" when the control speaks for itself.
    std::string_view labelledBy = {};
};

enum class Border {
    Sizable,      // close box and minimise button, no maximise button
    FixedDialog,  // close box only
};

enum class StartPosition {
    CenterScreen,  // the main window, which has no owner
    CenterOwner,   // the dialogs, over the main window
};

struct FormSpec;

// One control of one form: made only from the form's table, so it always
// names a row that exists. A misspelt name does not compile (FormSpec::id is
// looked up while compiling), and a control of one form handed to another
// form's view is refused with a ProgrammingError.
class ControlId {
public:
    constexpr std::string_view form() const { return form_; }
    constexpr std::string_view name() const { return name_; }
    constexpr std::size_t row() const { return row_; }
    friend constexpr bool operator==(const ControlId& a, const ControlId& b) {
        return a.form_ == b.form_ && a.row_ == b.row_;
    }

private:
    friend struct FormSpec;
    constexpr ControlId(std::string_view form, std::string_view name, std::size_t row)
        : form_(form), name_(name), row_(row) {}
    std::string_view form_, name_;
    std::size_t row_;
};

struct FormSpec {
    std::string_view name;     // "frmmain"
    std::string_view caption;  // "Ringvaka"
    int clientWidth, clientHeight;  // twips
    Border border;
    bool showInTaskbar;
    StartPosition startPosition;
    std::span<const ControlSpec> controls;
    bool hasTimer = false;     // the form owns a timer ("Timer1"), stopped at load
    bool appIcon = false;      // the window has the application icon at design

    // The control of this form named so; a name the table lacks is a
    // compile error.
    consteval ControlId id(std::string_view control) const {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].name == control) return ControlId(name, controls[i].name, i);
        throw "no such control in the form's table";
    }
    // The control of a row of the table.
    ControlId idOf(const ControlSpec& row) const {
        if (controls.empty() || &row < controls.data() || &row >= controls.data() + controls.size())
            throw ProgrammingError("a row of another table than " + std::string(name) + "'s");
        return ControlId(name, row.name, static_cast<std::size_t>(&row - controls.data()));
    }
    // The row of a control; a control of another form is refused.
    const ControlSpec& at(ControlId control) const {
        if (control.form() != name || control.row() >= controls.size())
            throw ProgrammingError(std::string(control.form()) + "." + std::string(control.name()) +
                                   " is not a control of " + std::string(name));
        return controls[control.row()];
    }
    // The row named so, for the names the table itself holds (a parent, a
    // naming label); a name it lacks is a ProgrammingError.
    const ControlSpec& row(std::string_view control) const {
        for (const auto& c : controls)
            if (c.name == control) return c;
        throw ProgrammingError("no control " + std::string(control) + " in " + std::string(name));
    }
    // The frame a control lies in, or nullptr for one on the window itself.
    // The tables are checked while compiling: every parent is a frame.
    const ControlSpec* parent(const ControlSpec& control) const {
        return control.parent.empty() ? nullptr : &row(control.parent);
    }
};

// Checks of a whole table, made while compiling: names are unique, every
// parent is a frame of the same table that lies on the window itself, and
// every naming label is a label of the same table.
consteval bool table_is_sound(std::span<const ControlSpec> controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].name == controls[j].name) return false;
        bool frame = controls[i].parent.empty(), label = controls[i].labelledBy.empty();
        for (const auto& p : controls) {
            if (p.name == controls[i].parent && p.kind == ControlKind::Frame && p.parent.empty()) frame = true;
            if (p.name == controls[i].labelledBy && p.kind == ControlKind::Label) label = true;
        }
        if (!frame || !label) return false;
    }
    return true;
}

}  // namespace ringvaka::ui
