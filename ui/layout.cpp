/*
 * Works out window rules from control tables, rectangles and texts alone, without touching a
 * window: focus order, permitted calls, picture size, first position and typing limits. The
 * functions share no state; tab_order relies on takes_focus, and require on offers.
 */
#include "ui/layout.h"

#include <algorithm>
#include <string>

#include "core/tecken.h"

namespace ringvaka::ui {

bool takes_focus(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::Button:
        case ControlKind::DriveList:
        case ControlKind::DirList:
        case ControlKind::FileList: return true;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::Image: return false;
    }
    return false;
}

std::vector<const ControlSpec*> tab_order(const FormSpec& form) {
    std::vector<const ControlSpec*> order;
    // The result points into form.controls, so it must not outlive that table.
    for (const ControlSpec& c : form.controls)
        if (takes_focus(c.kind)) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlSpec* a, const ControlSpec* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

bool offers(ControlKind kind, Call call) {
    switch (call) {
        case Call::Text:
            return kind == ControlKind::Frame || kind == ControlKind::Label || kind == ControlKind::TextBox ||
                   kind == ControlKind::Button;
        case Call::Picture: return kind == ControlKind::Image;
    }
    return false;
}

void require(const ControlSpec& control, Call call) {
    if (!offers(control.kind, call))
        throw ProgrammingError(std::string(control.name) + (call == Call::Text ? " has no text" : " has no picture"),
                               errors::kWrongKind);
}

PictureSize picture_size(const ControlSpec& image) {
    constexpr int kLargeBox = 720;  // twips: 48 pixels at 96 dpi
    // The smaller side decides: a box of 900 by 600 gets the standard icon.
    return std::min(image.width, image.height) >= kLargeBox ? PictureSize::Large : PictureSize::StandardIcon;
}

Point window_place(StartPosition start, int width, int height, const Rect* owner, const Rect& workArea) {
    const Rect& around = start == StartPosition::CenterOwner && owner ? *owner : workArea;
    int x = around.left + (around.width - width) / 2;
    int y = around.top + (around.height - height) / 2;
    // The min is applied before the max, so a window wider than the work area keeps its left edge
    // on it: with an area from 0 to 1000 and width 1200, x goes from -100 to -200 to 0.
    x = std::max(workArea.left, std::min(x, workArea.right() - width));
    y = std::max(workArea.top, std::min(y, workArea.bottom() - height));
    return {x, y};
}

bool typing_allowed(std::string_view before, std::string_view after, int limit) {
    if (after == before || limit <= 0) return true;
    if (antal_tecken(after) <= static_cast<std::size_t>(limit)) return true;
    // Only removed: what is left is a beginning and an end of the text before.
    if (after.size() >= before.size()) return false;
    std::size_t prefix = 0;
    while (prefix < after.size() && after[prefix] == before[prefix]) ++prefix;
    // Stopping at the prefix keeps the index inside the text: when "aaa" becomes "aa", the prefix
    // takes both letters and the suffix none.
    std::size_t suffix = 0;
    while (suffix < after.size() - prefix && after[after.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    // With limit 3, "abcdef" cut to "abef" matches 2 + 2 of 4 bytes and is taken; "abxf" matches 2
    // + 1 and is refused.
    return prefix + suffix >= after.size();
}

}  // namespace ringvaka::ui
