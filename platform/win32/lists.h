// The browse dialog's three lists on Windows: the file-system answers that
// the shared list model asks for (the drives and their labels; a folder's
// entries come from storage's fs::list_folder), and the drawing of the
// folder list, which indents each name by its depth.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/browse_lists.h"

namespace ringvaka::win32 {

class Win32BrowseLists : public ui::BrowseLists {
public:
    Win32BrowseLists() : BrowseLists(ui::PathStyle::Windows) {}

protected:
    std::vector<Drive> listDrives() override;
    bool driveReady(const Drive& drive) override;
    std::string currentFolder() override;
    std::optional<std::string> absolute(const std::string& text) override;
    bool listFolder(const std::string& folder, std::vector<Entry>& entries) override;
};

// Fills a list box or a combo box with the model's items and chooses one.
void show_drives(HWND combo, const ui::BrowseLists& lists);
void show_folders(HWND listbox, const ui::BrowseLists& lists);
void show_files(HWND listbox, const ui::BrowseLists& lists);

// The folder list is drawn by its owner, each item's name indented by its
// depth, so that the names stay plain and the list's own type-ahead finds them.
constexpr DWORD kFolderListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
UINT folder_item_height(HFONT font);
// step: the pixels each level of depth is drawn further in.
void draw_folder_item(const DRAWITEMSTRUCT& item, int step);

}  // namespace ringvaka::win32
