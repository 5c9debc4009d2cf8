// The windows as data: each form's controls as a table that both backends
// build real widgets from. Positions and sizes are twips (1440 to the inch,
// 15 to a pixel at 96 dpi); a control inside a frame is placed relative to the
// frame's top-left corner.
#pragma once

#include <span>
#include <string_view>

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

    const ControlSpec* find(std::string_view control) const {
        for (const auto& c : controls)
            if (c.name == control) return &c;
        return nullptr;
    }
};

}  // namespace ringvaka::ui
