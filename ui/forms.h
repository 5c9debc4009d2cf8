// The three windows' control tables: what each window holds at design, before
// any handler runs. Both backends build their widgets from these. The tables
// are constants, so that a control's name is looked up while compiling
// (FormSpec::id) and the tables themselves are checked while compiling.
#pragma once

#include <array>

#include "core/program_info.h"
#include "ui/form_spec.h"

namespace ringvaka::ui {
namespace tables {

using K = ControlKind;

// The main window. Rows in the order of the window's design; a control in a
// frame is placed relative to the frame.
inline constexpr std::array kMain{
    ControlSpec{.name = "cmdavsluta", .kind = K::Button, .parent = "", .caption = "Avsluta",
                .left = 120, .top = 4800, .width = 1335, .height = 375, .tabIndex = 0,
                .tooltip = "Avsluta programmet"},
    ControlSpec{.name = "cmdstäng", .kind = K::Button, .parent = "", .caption = "Stäng",
                .left = 2160, .top = 4800, .width = 1335, .height = 375, .tabIndex = 1,
                .tooltip = "Dölj programmet"},
    ControlSpec{.name = "cmdom", .kind = K::Button, .parent = "", .caption = "Om",
                .left = 1560, .top = 4800, .width = 495, .height = 375, .tabIndex = 28,
                .tooltip = "Om programmet"},
    ControlSpec{.name = "Frame2", .kind = K::Frame, .parent = "", .caption = "",
                .left = 120, .top = 120, .width = 3375, .height = 2535, .tabIndex = 9},
    ControlSpec{.name = "Frame1", .kind = K::Frame, .parent = "", .caption = "",
                .left = 120, .top = 2640, .width = 3375, .height = 1935, .tabIndex = 2},
    // The settings area.
    ControlSpec{.name = "Label4", .kind = K::Label, .parent = "Frame2", .caption = "Alarmljud (wave):",
                .left = 120, .top = 240, .width = 1335, .height = 255, .tabIndex = 19},
    ControlSpec{.name = "txtljud", .kind = K::TextBox, .parent = "Frame2", .caption = "",
                .left = 120, .top = 480, .width = 1815, .height = 285, .tabIndex = 13,
                .labelledBy = "Label4"},
    ControlSpec{.name = "cmdtestaljud", .kind = K::Button, .parent = "Frame2", .caption = "Testa ljud",
                .left = 1980, .top = 480, .width = 855, .height = 335, .tabIndex = 21},
    ControlSpec{.name = "cmdfil", .kind = K::Button, .parent = "Frame2", .caption = "...",
                .left = 2880, .top = 480, .width = 375, .height = 335, .tabIndex = 12,
                .tooltip = "Bläddra..."},
    ControlSpec{.name = "Label1", .kind = K::Label, .parent = "Frame2", .caption = "Starta alarmet klockan:",
                .left = 120, .top = 840, .width = 1815, .height = 255, .tabIndex = 20},
    ControlSpec{.name = "txttid", .kind = K::TextBox, .parent = "Frame2", .caption = "10:00",
                .left = 1920, .top = 840, .width = 615, .height = 285, .tabIndex = 14,
                .maxLength = 5,
                .labelledBy = "Label1"},
    ControlSpec{.name = "Label5", .kind = K::Label, .parent = "Frame2", .caption = "Upprepa",
                .left = 120, .top = 1200, .width = 1455, .height = 255, .tabIndex = 18},
    ControlSpec{.name = "txtupprepa", .kind = K::TextBox, .parent = "Frame2", .caption = "20",
                .left = 1920, .top = 1200, .width = 615, .height = 285, .tabIndex = 11,
                .labelledBy = "Label5"},
    ControlSpec{.name = "Label8", .kind = K::Label, .parent = "Frame2", .caption = "gånger",
                .left = 2640, .top = 1200, .width = 615, .height = 255, .tabIndex = 15},
    ControlSpec{.name = "Label6", .kind = K::Label, .parent = "Frame2", .caption = "Med intervallen",
                .left = 120, .top = 1560, .width = 1335, .height = 255, .tabIndex = 17},
    ControlSpec{.name = "txtintervall", .kind = K::TextBox, .parent = "Frame2", .caption = "1",
                .left = 1920, .top = 1560, .width = 615, .height = 285, .tabIndex = 10,
                .labelledBy = "Label6"},
    ControlSpec{.name = "Label7", .kind = K::Label, .parent = "Frame2", .caption = "minuter",
                .left = 2640, .top = 1560, .width = 615, .height = 255, .tabIndex = 16},
    ControlSpec{.name = "Label10", .kind = K::Label, .parent = "Frame2",
                .caption = "Starta denna fil vid alarm:",
                .left = 120, .top = 1920, .width = 2655, .height = 255, .tabIndex = 27},
    ControlSpec{.name = "txtfil", .kind = K::TextBox, .parent = "Frame2", .caption = "",
                .left = 120, .top = 2160, .width = 1815, .height = 285, .tabIndex = 25,
                .labelledBy = "Label10"},
    ControlSpec{.name = "cmdtestafil", .kind = K::Button, .parent = "Frame2", .caption = "Testa fil",
                .left = 1980, .top = 2160, .width = 855, .height = 335, .tabIndex = 24},
    ControlSpec{.name = "cmdbläddrafil", .kind = K::Button, .parent = "Frame2", .caption = "...",
                .left = 2880, .top = 2160, .width = 375, .height = 335, .tabIndex = 26,
                .tooltip = "Bläddra..."},
    // The status area.
    ControlSpec{.name = "cmdaktivera", .kind = K::Button, .parent = "Frame1", .caption = "Aktivera",
                .left = 120, .top = 240, .width = 1335, .height = 375, .tabIndex = 3,
                .bold = true},
    ControlSpec{.name = "cmdavaktivera", .kind = K::Button, .parent = "Frame1", .caption = "Avaktivera",
                .left = 1920, .top = 240, .width = 1335, .height = 375, .tabIndex = 4,
                .enabled = false},
    ControlSpec{.name = "Label2", .kind = K::Label, .parent = "Frame1", .caption = "Status:",
                .left = 120, .top = 720, .width = 735, .height = 255, .tabIndex = 5,
                .bold = true},
    ControlSpec{.name = "lblaktiv", .kind = K::Label, .parent = "Frame1", .caption = "Ej aktiverad",
                .left = 960, .top = 720, .width = 975, .height = 255, .tabIndex = 6,
                .labelledBy = "Label2"},
    ControlSpec{.name = "imgon", .kind = K::Image, .parent = "Frame1", .caption = "",
                .left = 1920, .top = 720, .width = 720, .height = 720, .tabIndex = -1,
                .visible = false, .appIcon = true},
    ControlSpec{.name = "imgoff", .kind = K::Image, .parent = "Frame1", .caption = "",
                .left = 2520, .top = 720, .width = 720, .height = 720, .tabIndex = -1,
                .appIcon = true},
    ControlSpec{.name = "Label3", .kind = K::Label, .parent = "Frame1", .caption = "Antal alarm utförda:",
                .left = 120, .top = 1320, .width = 1815, .height = 255, .tabIndex = 8},
    ControlSpec{.name = "lblutfört", .kind = K::Label, .parent = "Frame1", .caption = "",
                .left = 1920, .top = 1320, .width = 495, .height = 255, .tabIndex = 7,
                .labelledBy = "Label3"},
    ControlSpec{.name = "Label9", .kind = K::Label, .parent = "Frame1", .caption = "Ringer nästa gång:",
                .left = 120, .top = 1560, .width = 1575, .height = 255, .tabIndex = 23},
    ControlSpec{.name = "lbltidnästa", .kind = K::Label, .parent = "Frame1", .caption = "--:--",
                .left = 1920, .top = 1560, .width = 495, .height = 255, .tabIndex = 22,
                .labelledBy = "Label9"},
};

// The browse dialog, in its design state: sound mode.
inline constexpr std::array kBläddra{
    ControlSpec{.name = "File1", .kind = K::FileList, .parent = "", .caption = "",
                .left = 120, .top = 2400, .width = 2655, .height = 2040, .tabIndex = 0,
                .pattern = "*.wav"},
    ControlSpec{.name = "Drive1", .kind = K::DriveList, .parent = "", .caption = "",
                .left = 120, .top = 120, .width = 2655, .height = 315, .tabIndex = 1},
    // Each folder is drawn 10 pixels (at 96 dpi) further in than its parent.
    ControlSpec{.name = "Dir1", .kind = K::DirList, .parent = "", .caption = "",
                .left = 120, .top = 480, .width = 2655, .height = 1890, .tabIndex = 2,
                .indent = 150},
    ControlSpec{.name = "cmdok", .kind = K::Button, .parent = "", .caption = "OK",
                .left = 2880, .top = 120, .width = 1335, .height = 375, .tabIndex = 3},
    ControlSpec{.name = "cmdprova", .kind = K::Button, .parent = "", .caption = "Prova ljud",
                .left = 2880, .top = 1440, .width = 1335, .height = 375, .tabIndex = 4},
    ControlSpec{.name = "lblljud", .kind = K::Label, .parent = "", .caption = "",
                .left = 2880, .top = 1920, .width = 1335, .height = 255, .tabIndex = 5,
                .visible = false},
    ControlSpec{.name = "cmdavbryt", .kind = K::Button, .parent = "", .caption = "Avbryt",
                .left = 2880, .top = 600, .width = 1335, .height = 375, .tabIndex = 6},
};

// The About window. Image1 has no picture until the window is loaded.
inline constexpr std::array kOm{
    ControlSpec{.name = "Image1", .kind = K::Image, .parent = "", .caption = "",
                .left = 120, .top = 120, .width = 735, .height = 495, .tabIndex = -1},
    ControlSpec{.name = "Label1", .kind = K::Label, .parent = "", .caption = "Ringvaka",
                .left = 1080, .top = 240, .width = 1095, .height = 255, .tabIndex = 0},
    ControlSpec{.name = "lblversion", .kind = K::Label, .parent = "", .caption = "version",
                .left = 1080, .top = 480, .width = 1095, .height = 255, .tabIndex = 1},
    ControlSpec{.name = "Label2", .kind = K::Label, .parent = "", .caption = "Freeware",
                .left = 1080, .top = 720, .width = 1215, .height = 255, .tabIndex = 2},
    ControlSpec{.name = "Label3", .kind = K::Label, .parent = "", .caption = "© 2026 Ringvaka-utvecklarna",
                .left = 1080, .top = 960, .width = 3135, .height = 255, .tabIndex = 3},
    ControlSpec{.name = "cmdok", .kind = K::Button, .parent = "", .caption = "OK",
                .left = 3360, .top = 1560, .width = 975, .height = 375, .tabIndex = 4},
    ControlSpec{.name = "Text1", .kind = K::TextBox, .parent = "", .caption = program::homepage,
                .left = 1080, .top = 1200, .width = 3135, .height = 285, .tabIndex = 5,
                .borderless = true},
};

}  // namespace tables

// "Ringvaka", the main window.
inline constexpr FormSpec kFrmmain{.name = "frmmain", .caption = "Ringvaka",
                                   .clientWidth = 3585, .clientHeight = 5265,
                                   .border = Border::Sizable, .showInTaskbar = true,
                                   .startPosition = StartPosition::CenterScreen,
                                   .controls = tables::kMain, .hasTimer = true, .appIcon = true};
// "Välj ljud", the browse dialog.
inline constexpr FormSpec kFrmbläddra{.name = "frmbläddra", .caption = "Välj ljud",
                                      .clientWidth = 4275, .clientHeight = 4545,
                                      .border = Border::FixedDialog, .showInTaskbar = false,
                                      .startPosition = StartPosition::CenterOwner,
                                      .controls = tables::kBläddra};
// "Om...", the About window.
inline constexpr FormSpec kFrmom{.name = "frmom", .caption = "Om...",
                                 .clientWidth = 4425, .clientHeight = 2010,
                                 .border = Border::FixedDialog, .showInTaskbar = false,
                                 .startPosition = StartPosition::CenterOwner,
                                 .controls = tables::kOm};

// A broken table stops the build here, before a backend could meet a ProgrammingError on looking
// up a parent or a naming label. For txttid the check finds parent Frame2, a Frame that itself
// lies on the window, and labelledBy Label1, a Label, so the row passes; a row with both fields
// empty needs no match. Renaming Label1 therefore means changing txttid's labelledBy too. Frames
// cannot be nested, because a parent must have an empty parent of its own. Tab indexes and
// positions are not compared, so choose them by hand for a new row: 0 to 28 are taken.
static_assert(table_is_sound(tables::kMain));
// The rows here have no parent and no naming label, so what the check guards in this table is the
// names: each row is compared with the ones after it. Names must differ because FormSpec::id and
// FormSpec::row return the first match, and a second row of the same name could not be reached by
// name. Kinds are not counted: a second DirList would pass, although BrowseLists keeps one control
// id for each of its three lists. The order of rows is free as far as the check goes.
static_assert(table_is_sound(tables::kBläddra));
// Each table is checked alone, so a name must be unique within its window and not across the
// program. Counting from 0, Label1 is row 9 of the main table and row 1 of this one, and cmdok is
// row 3 of the browse dialog and row 5 here. They are not mixed up because a ControlId carries its
// form's name beside the row: equality compares both, and FormSpec::at refuses an id with another
// form's name. The names of the forms must therefore differ too, which these checks do not look
// at.
static_assert(table_is_sound(tables::kOm));

// Returns the shared constant by reference. It lives for the whole program, which matters because
// FormView keeps a reference to its form's spec and not a copy. The function is not constexpr, so
// a lookup with the consteval id must go through the constant itself, as in kFrmmain.id("txttid").
// Positions in a frame add up: txttid at 1920, 840 inside Frame2 at 120, 120 lies at 2040, 960
// twips in the window, which is 136, 64 pixels at 96 dpi. This spec alone sets hasTimer;
// setTimerInterval throws for the other two windows.
inline const FormSpec& frmmain_spec() { return kFrmmain; }
// Of the three specs, only this one has list kinds in its table, so it is the one for which
// FormView::prepareLists makes a model; in the other windows a list call throws. The pattern of
// File1 is a starting value that setPattern can replace. Indent counts per level: a folder at
// depth 3 is drawn 450 twips, or 30 pixels at 96 dpi, further in than one at depth 0. Keep the
// client size in step with the controls by hand: cmdok ends at 2880 + 1335 = 4215 of 4275 twips
// across, File1 at 2400 + 2040 = 4440 of 4545 down.
inline const FormSpec& frmbläddra_spec() { return kFrmbläddra; }
// A view of this form should be given an owner: FormView::close ends the program's run for a
// window without one, and CenterOwner needs an owner's frame to centre on. The table is constant,
// so its captions are only the initial texts; a handler changes what is shown through setText and
// setPicture, and the spec stays as it was for the next view. The client area of 4425 by 2010
// twips is 295 by 134 pixels at 96 dpi. The OK button ends at 4335 across and 1935 down, which
// leaves 90 and 75 twips.
inline const FormSpec& frmom_spec() { return kFrmom; }

}  // namespace ringvaka::ui
