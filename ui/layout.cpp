#include "ui/layout.h"

#include <algorithm>
#include <string>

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
    return std::min(image.width, image.height) >= kLargeBox ? PictureSize::Large : PictureSize::StandardIcon;
}

}  // namespace ringvaka::ui
