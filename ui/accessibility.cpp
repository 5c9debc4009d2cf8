/*
 * Works out the words a screen reader hears for a control from its row in the form's
 * specification, and the order that puts a naming label before its control. Both accessible_name
 * and labels_before_their_controls find a text's label through naming_label. Nothing here keeps
 * state, and the string views returned point into the specifications.
 */
#include "ui/accessibility.h"

#include <algorithm>

#include "ui/forms.h"

namespace ringvaka::ui {
namespace {

bool has_letter_or_digit(std::string_view text) {
    // Any byte of a multi-byte UTF-8 character counts: those are letters here.
    return std::any_of(text.begin(), text.end(), [](char ch) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and fail the
        // test against 0x80.
        const auto c = static_cast<unsigned char>(ch);
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range covers both cases.
        return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    });
}

}  // namespace

const ControlSpec* naming_label(const FormSpec& form, const ControlSpec& control) {
    if (control.labelledBy.empty()) return nullptr;
    return &form.row(control.labelledBy);
}

std::string_view accessible_name(const FormSpec& form, const ControlSpec& control) {
    switch (control.kind) {
        case ControlKind::TextBox:
            if (const ControlSpec* label = naming_label(form, control)) return label->caption;
            return {};
        case ControlKind::Button:
            // An empty result tells the backend to leave the caption as the name.
            return has_letter_or_digit(control.caption) ? std::string_view{} : control.tooltip;
        case ControlKind::Image:
            return frmmain_spec().caption;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::DriveList:  // named by what they show (list_name)
        case ControlKind::DirList:
        case ControlKind::FileList: return {};
    }
    return {};
}

std::string list_name(ControlKind kind, const std::string& drive, const std::string& folder,
                      const std::string& pattern) {
    switch (kind) {
        case ControlKind::DriveList: return drive;
        case ControlKind::DirList: return folder;
        case ControlKind::FileList: return pattern;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Button:
        case ControlKind::Image: return {};
    }
    return {};
}

std::vector<const ControlSpec*> labels_before_their_controls(const FormSpec& form,
                                                             std::vector<const ControlSpec*> order) {
    // Collected in a first pass, because a label may stand before or after its control in the
    // given order.
    std::vector<const ControlSpec*> labels;
    for (const ControlSpec* c : order)
        if (const ControlSpec* label = naming_label(form, *c)) labels.push_back(label);
    std::vector<const ControlSpec*> out;
    out.reserve(order.size());
    for (const ControlSpec* c : order) {
        if (std::find(labels.begin(), labels.end(), c) != labels.end()) continue;  // placed with its control
        // A box, its label and a button come out as label, box, button. The label is added even if
        // the given order lacks it.
        if (const ControlSpec* label = naming_label(form, *c)) out.push_back(label);
        out.push_back(c);
    }
    return out;
}

}  // namespace ringvaka::ui
