/*
 * Answers the shared list model's questions about drives and folders, copies the model's items
 * into the Windows list controls, and paints the folder rows. Text is UTF-8 on the model's side
 * and UTF-16 towards Windows, so strings pass through widen and narrow at that border. The show
 * functions empty a control and refill it from the model, then select by the model's index. A
 * folder's depth travels as item data from show_folders to draw_folder_item, which turns it into
 * an indent.
 */
#include "platform/win32/lists.h"

#include <iterator>

#include "platform/win32/text.h"
#include "storage/filesystem.h"

namespace ringvaka::win32 {
namespace {

// A folder as the lists write it: no trailing '\' except a drive's root.
std::wstring strip_trailing(std::wstring p) {
    while (p.size() > 3 && (p.back() == L'\\' || p.back() == L'/')) p.pop_back();
    // A bare "c:" would mean the current folder on that drive, not its root, so it becomes "c:\".
    if (p.size() == 2 && p[1] == L':') p += L'\\';
    return p;
}

std::wstring lower_letter(std::wstring root) {
    if (!root.empty() && root[0] >= L'A' && root[0] <= L'Z') root[0] = static_cast<wchar_t>(root[0] - L'A' + L'a');
    return root;
}

}  // namespace

std::vector<ui::BrowseLists::Drive> Win32BrowseLists::listDrives() {
    std::vector<Drive> out;
    wchar_t buf[512];
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buf)), buf);
    // Zero means failure, and a count above the buffer's 512 means it was too small; both give an
    // empty list.
    if (n == 0 || n > std::size(buf)) return out;
    // The buffer holds strings such as "C:\" and "D:\", each with its own terminator, and an empty
    // string ends them.
    for (const wchar_t* p = buf; *p; p += wcslen(p) + 1) {
        const std::wstring root = lower_letter(p);
        std::wstring shown = root.substr(0, 2);
        // Floppy drives are not asked for a label: that would spin them up.
        if (GetDriveTypeW(p) != DRIVE_REMOVABLE) {
            wchar_t label[MAX_PATH + 1] = L"";
            // A drive without a readable volume or with an empty label is still listed, by its
            // letter alone.
            if (GetVolumeInformationW(p, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) && label[0])
                shown += L" [" + std::wstring(label) + L"]";
        }
        out.push_back({narrow(shown), narrow(root)});
    }
    return out;
}

bool Win32BrowseLists::driveReady(const Drive& drive) {
    return GetVolumeInformationW(widen(drive.root).c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

std::string Win32BrowseLists::currentFolder() {
    // With no buffer the call returns the size with its terminator, then the length without it: 8
    // and 7 for "C:\Temp".
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring p(n, L'\0');
    p.resize(GetCurrentDirectoryW(n, p.data()));
    return narrow(strip_trailing(p));
}

std::optional<std::string> Win32BrowseLists::absolute(const std::string& text) {
    const std::wstring ask = widen(text);
    const DWORD n = GetFullPathNameW(ask.c_str(), 0, nullptr, nullptr);
    if (n == 0) return std::nullopt;
    std::wstring full(n, L'\0');
    full.resize(GetFullPathNameW(ask.c_str(), n, full.data(), nullptr));
    // The path is resolved as text without checking that it exists; wildcards are refused here,
    // which also rejects the "\\?\" form.
    if (full.empty() || full.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
    return narrow(strip_trailing(full));
}

bool Win32BrowseLists::listFolder(const std::string& folder, std::vector<Entry>& entries) {
    int error = 0;
    return fs::list_folder(folder, entries, error);
}

// ---- Showing the model ----

void show_drives(HWND combo, const ui::BrowseLists& lists) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& d : lists.drives())
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(d.label).c_str()));
    // The index counts in the model's order, so it fits only while the combo box does not sort its
    // items.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(lists.currentDrive()), 0);
}

void show_folders(HWND listbox, const ui::BrowseLists& lists) {
    SendMessageW(listbox, WM_SETREDRAW, FALSE, 0);
    SendMessageW(listbox, LB_RESETCONTENT, 0, 0);
    for (const auto& f : lists.folderItems()) {
        const LRESULT i = SendMessageW(listbox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(f.name).c_str()));
        SendMessageW(listbox, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(f.depth));
    }
    SendMessageW(listbox, LB_SETCURSEL, static_cast<WPARAM>(lists.currentFolderItem()), 0);
    SendMessageW(listbox, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint what changed meanwhile, so the whole list is
    // invalidated.
    InvalidateRect(listbox, nullptr, TRUE);
}

void show_files(HWND listbox, const ui::BrowseLists& lists) {
    SendMessageW(listbox, WM_SETREDRAW, FALSE, 0);
    SendMessageW(listbox, LB_RESETCONTENT, 0, 0);
    for (const auto& name : lists.files())
        SendMessageW(listbox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(name).c_str()));
    SendMessageW(listbox, LB_SETCURSEL, static_cast<WPARAM>(lists.selectedFileIndex()), 0);
    SendMessageW(listbox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listbox, nullptr, TRUE);
}

// ---- Drawing the folder list ----

UINT folder_item_height(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The font must be out of the device context before that is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return static_cast<UINT>(tm.tmHeight);  // as high as a plain list box's items
}

void draw_folder_item(const DRAWITEMSTRUCT& item, int step) {
    // An item number of -1 means an empty list, which has only its focus to show.
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const LRESULT n = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    // One character more than the length, because LB_GETTEXT also writes a terminator; the resize
    // then drops it.
    std::wstring name(n > 0 ? static_cast<size_t>(n) + 1 : 1, L'\0');
    if (n > 0) name.resize(static_cast<size_t>(SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID,
                                                            reinterpret_cast<LPARAM>(name.data()))));
    else name.clear();
    RECT text = item.rcItem;
    // With a step of 16, depth 2 starts 2 + 2 * 16 = 34 pixels in.
    text.left += 2 + static_cast<int>(item.itemData) * step;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // DT_NOPREFIX keeps an "&" in a folder's name visible instead of underlining the next letter.
    DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace ringvaka::win32
