#include "ui/layout.h"

#include <algorithm>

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

PictureSize picture_size(const ControlSpec& image) {
    constexpr int kLargeBox = 720;  // twips: 48 pixels at 96 dpi
    return std::min(image.width, image.height) >= kLargeBox ? PictureSize::Large : PictureSize::StandardIcon;
}

}  // namespace ringvaka::ui
