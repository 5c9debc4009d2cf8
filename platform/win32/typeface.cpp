#include "platform/win32/typeface.h"

#include "platform/win32/form_view.h"
#include "platform/win32/lists.h"

namespace ringvaka::win32 {

using ui::ControlKind;

const std::vector<ui::Strike>& classic_strikes_here() {
    static const std::vector<ui::Strike> strikes = [] {
        std::vector<ui::Strike> found;
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy_s(lf.lfFaceName, L"MS Sans Serif");
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(
            dc, &lf,
            [](const LOGFONTW*, const TEXTMETRICW* tm, DWORD type, LPARAM into) -> int {
                if (type & RASTER_FONTTYPE)
                    reinterpret_cast<std::vector<ui::Strike>*>(into)->push_back(
                        {tm->tmHeight - tm->tmInternalLeading, tm->tmHeight});
                return 1;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
        return found;
    }();
    return strikes;
}

HFONT window_font(UINT dpi, int weight) {
    // MS Sans Serif 8.25 pt: 825/7200 of an inch, in the classic raster face
    // where the system has a strike of that size, else in the system's
    // outline face of the same widths; one face for the whole window.
    const int height = -MulDiv(825, static_cast<int>(dpi), 7200);
    const bool classic =
        ui::window_face(classic_strikes_here(), ui::kFontPoints, dpi, 1.0) == ui::Face::Classic;
    const wchar_t* face = classic ? L"MS Sans Serif" : L"Microsoft Sans Serif";
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

void Win32View::makeFonts() {
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
    font_ = window_font(dpi_, FW_NORMAL);
    boldFont_ = window_font(dpi_, FW_BOLD);
}

void Win32View::applyFont(Control& c, bool redraw) {
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.bold ? boldFont_ : font_), redraw);
    // The folder list draws its own items: their height follows the font.
    if (c.spec->kind == ControlKind::DirList)
        SendMessageW(c.hwnd, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(folder_item_height(font_)));
}

}  // namespace ringvaka::win32
