/*
 * Keeps the state behind a browse dialog's drive, folder and file lists and tells the form when
 * one of them moves. The form's calls (setListPath, setPattern) and the user's actions
 * (chooseDrive, openFolder, selectFile) update that state, have the view redraw through changed,
 * and then run the form's handler through raise. The lists do not move each other: a new drive
 * leaves the folder list alone until somebody sets its path. attach has to come first, since it
 * finds the controls' ids and reads the drives that later lookups search.
 */
#include "ui/browse_lists.h"

#include <algorithm>

#include "core/tecken.h"
#include "services/steg.h"

namespace ringvaka::ui {
namespace {

// The order of both lists: letter case aside, then byte order, so that the
// order never depends on how the system happened to return the names.
bool listed_before(const std::string& a, const std::string& b) {
    // Each string has its own position, because two characters that are equal apart from case can
    // differ in length in UTF-8.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const Tecken x = läs_tecken(a, i), y = läs_tecken(b, j);
        const char32_t fx = vikt_tecken(x.kod), fy = vikt_tecken(y.kod);
        if (fx != fy) return fx < fy;
        i += x.längd;
        j += y.längd;
    }
    // One string is a prefix of the other here, and the shorter goes first: if a has ended, b
    // still has characters left and the result is true.
    if (i < a.size() || j < b.size()) return j < b.size();
    // Names equal but for case still need a fixed order, so their bytes decide: "A.wav" comes
    // before "a.wav".
    return a < b;
}

// The patterns of a file list: one, or several joined by ';', each without
// the blanks around it.
std::vector<std::string> patterns_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // "*.txt; *.wav" gives "*.txt" and "*.wav". Empty pieces are dropped, so a trailing ';' adds
    // no pattern, and a text of blanks gives none, which matches no file.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::size_t a = start, b = end;
        while (a < b && text[a] == ' ') ++a;
        while (b > a && text[b - 1] == ' ') --b;
        if (b > a) out.push_back(text.substr(a, b - a));
        start = end + 1;
    }
    return out;
}

}  // namespace

BrowseLists::BrowseLists(PathStyle style) : style_(style) {}

void BrowseLists::attach(Form& form) {
    // The address is kept for later events, so the form must outlive its use by the lists.
    form_ = &form;
    for (const ControlSpec& c : form.spec().controls) {
        if (c.kind == ControlKind::DriveList) ids_[static_cast<int>(BrowseList::Drives)] = form.spec().idOf(c);
        if (c.kind == ControlKind::DirList) ids_[static_cast<int>(BrowseList::Folders)] = form.spec().idOf(c);
        if (c.kind == ControlKind::FileList) {
            ids_[static_cast<int>(BrowseList::Files)] = form.spec().idOf(c);
            if (!c.pattern.empty()) pattern_ = std::string(c.pattern);
        }
    }
    // Read before the folder is handled, because remember and driveHolding search drives_. Nothing
    // is raised in attach, so the form's handlers do not run while the lists are being filled.
    drives_ = listDrives();
    changed(BrowseList::Drives);
    const std::string start = currentFolder();
    std::vector<Entry> entries;
    // If the current folder cannot be read, the folder and file lists stay as they were, but its
    // drive is still selected below.
    if (listFolder(start, entries)) {
        remember(start);
        showFolder(start, entries);
        filesFolder_ = start;
        showFiles(entries);
    }
    if (const auto d = driveHolding(start)) {
        drive_ = static_cast<int>(*d);
        changed(BrowseList::Drives);
    }
}

bool BrowseLists::listedIn(const FormSpec& spec) {
    return std::any_of(spec.controls.begin(), spec.controls.end(), [](const ControlSpec& c) {
        return c.kind == ControlKind::DriveList || c.kind == ControlKind::DirList || c.kind == ControlKind::FileList;
    });
}

// The slots of ids_ are numbered by the values of BrowseList, which is why the index can be cast
// back.
std::optional<BrowseList> BrowseLists::listOf(ControlId control) const {
    for (int i = 0; i < 3; ++i)
        if (ids_[i] && *ids_[i] == control) return static_cast<BrowseList>(i);
    return std::nullopt;
}

BrowseList BrowseLists::list(ControlId control) const {
    const auto l = listOf(control);
    if (!l) throw ProgrammingError(std::string(control.name()) + " is not a list", errors::kWrongKind);
    return *l;
}

// ---- Drives ----

std::optional<std::size_t> BrowseLists::driveByLabel(const std::string& text) const {
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].label == text) return i;
    // A drive letter with its colon ("c:", "c: [System]") names that drive
    // as well, whatever its label.
    if (style_ == PathStyle::Windows && is_drive_name(text)) {
        for (std::size_t i = 0; i < drives_.size(); ++i)
            if (same_drive_letter(drives_[i].root, text)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> BrowseLists::driveHolding(const std::string& folder) const {
    std::optional<std::size_t> best;
    // Roots can lie inside each other: "/" and "/media/usb" both hold "/media/usb/x", and the
    // longer root wins.
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (path_inside(style_, folder, drives_[i].root) && (!best || drives_[i].root.size() > drives_[*best].root.size()))
            best = i;
    return best;
}

// The drive a text names: a drive as the drive list reports it; with drive
// letters, the drive of the text's first letter; without, the drive that
// holds the absolute path the text is.
std::optional<std::size_t> BrowseLists::driveNamedBy(const std::string& text) {
    if (const auto d = driveByLabel(text)) return d;
    if (text.empty()) return std::nullopt;
    if (style_ == PathStyle::Windows) {
        for (std::size_t i = 0; i < drives_.size(); ++i)
            if (same_drive_letter(drives_[i].root, text)) return i;
        return std::nullopt;
    }
    // Without drive letters a relative text names no drive, even though it could be made absolute.
    if (text[0] != separator(style_)) return std::nullopt;
    const auto folder = absolute(text);
    return folder ? driveHolding(*folder) : std::nullopt;
}

void BrowseLists::remember(const std::string& folder) {
    const auto d = driveHolding(folder);
    if (!d) return;
    const std::string& root = drives_[*d].root;
    // There is one entry per drive root, so a later folder replaces the earlier one. A folder on
    // no known drive was skipped above.
    for (auto& [r, f] : remembered_)
        if (r == root) {
            f = folder;
            return;
        }
    remembered_.emplace_back(root, folder);
}

// ---- The folder and file lists ----

std::string BrowseLists::folderFor(const std::string& text, std::vector<Entry>& entries) {
    if (const auto d = driveByLabel(text)) {
        // A drive stands for the folder last shown on it in this dialog, or
        // its top folder when there is none or that folder is gone.
        const Drive& drive = drives_[*d];
        if (!driveReady(drive)) throw Failure(kDeviceUnavailable, "drive not ready");
        for (const auto& [r, f] : remembered_)
            if (r == drive.root && listFolder(f, entries)) return f;
        // Drops whatever a failed listing of the remembered folder may have left before the top
        // folder is read.
        entries.clear();
        if (!listFolder(drive.root, entries)) throw Failure(kDeviceUnavailable, "drive cannot be read");
        return drive.root;
    }
    const auto folder = text.empty() ? std::nullopt : absolute(text);
    // On success entries already holds the folder's content, so callers show it without reading
    // the folder again.
    if (!folder || !listFolder(*folder, entries)) throw Failure(kPathNotFound, "folder cannot be shown");
    return *folder;
}

void BrowseLists::showFolder(const std::string& folder, const std::vector<Entry>& entries) {
    folderItems_.clear();
    // The ancestors from the root down, the folder itself last of them.
    const std::size_t rootEnd = root_length(style_, folder);
    int depth = 0;
    // For "c:\\sub\\deeper" with a root of length 3 the items are "c:\\", "c:\\sub" and
    // "c:\\sub\\deeper", at depths 0, 1 and 2.
    if (rootEnd > 0) folderItems_.push_back({folder.substr(0, rootEnd), folder.substr(0, rootEnd), depth++, true});
    std::size_t start = rootEnd;
    while (start < folder.size()) {
        if (folder[start] == separator(style_)) {
            ++start;
            continue;
        }
        std::size_t end = folder.find(separator(style_), start);
        if (end == std::string::npos) end = folder.size();
        folderItems_.push_back({folder.substr(start, end - start), folder.substr(0, end), depth++, true});
        start = end + 1;
    }
    // Taken before the subfolders are added, while the last item is still the open folder itself.
    folderItem_ = static_cast<int>(folderItems_.size()) - 1;
    // Then the subfolders that a person is meant to see.
    std::vector<std::string> subs;
    for (const Entry& e : entries)
        if (e.kind == Entry::Folder && !e.hidden) subs.push_back(e.name);
    std::sort(subs.begin(), subs.end(), listed_before);
    // depth has moved one past the open folder by now, and all its subfolders share that level.
    for (const auto& s : subs) folderItems_.push_back({s, path_joined(style_, folder, s), depth, false});
    folder_ = folder;
    changed(BrowseList::Folders);
}

void BrowseLists::showFiles(const std::vector<Entry>& entries) {
    files_.clear();
    // The selection is an index into files_, so it must not survive a refill.
    selected_ = -1;
    const auto patterns = patterns_of(pattern_);
    for (const Entry& e : entries) {
        if (e.kind != Entry::File || e.hidden) continue;
        // Matching any one pattern is enough, so a file that fits two of them is listed once.
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::string& p) { return matchar_mönster(p, e.name, Skiftläge::Lika); }))
            files_.push_back(e.name);
    }
    std::sort(files_.begin(), files_.end(), listed_before);
    changed(BrowseList::Files);
}

void BrowseLists::refillFiles() {
    if (filesFolder_.empty()) return;
    std::vector<Entry> entries;
    if (!listFolder(filesFolder_, entries)) entries.clear();  // the folder went away: nothing to list
    showFiles(entries);
}

// ---- The dialog's calls ----

void BrowseLists::setListPath(ControlId control, const std::string& text) {
    switch (list(control)) {
        case BrowseList::Drives: {
            const auto d = driveNamedBy(text);
            // Checked before anything changes, so a refused drive leaves the list as it was.
            if (!d || !driveReady(drives_[*d])) throw Failure(kDeviceUnavailable, "no such drive or not ready");
            if (static_cast<int>(*d) == drive_) return;
            drive_ = static_cast<int>(*d);
            changed(BrowseList::Drives);
            // Raised last, once the state and the view are up to date, because the form's handler
            // may read or set the lists.
            raise(BrowseList::Drives);
            return;
        }
        case BrowseList::Folders: {
            std::vector<Entry> entries;
            const std::string folder = folderFor(text, entries);
            remember(folder);
            // Compared before showFolder overwrites folder_. Setting the same folder again rereads
            // it but raises no event.
            const bool moved = folder != folder_;
            showFolder(folder, entries);
            if (moved) raise(BrowseList::Folders);
            return;
        }
        case BrowseList::Files: {
            std::vector<Entry> entries;
            // folderFor throws before the assignment, so a refused path keeps the old folder and
            // its files.
            filesFolder_ = folderFor(text, entries);
            showFiles(entries);
            return;
        }
    }
}

std::string BrowseLists::listPath(ControlId control) const {
    switch (list(control)) {
        case BrowseList::Drives: return drive_ < 0 ? std::string() : drives_[static_cast<std::size_t>(drive_)].label;
        case BrowseList::Folders: return folder_;
        case BrowseList::Files: return filesFolder_;
    }
    return {};
}

void BrowseLists::setPattern(ControlId control, const std::string& pattern) {
    if (list(control) != BrowseList::Files) throw ProgrammingError(std::string(control.name()) + " is not the file list", errors::kWrongKind);
    pattern_ = pattern;
    // Filling the list again also clears the selected file, even if it still matches.
    refillFiles();
}

std::string BrowseLists::pattern(ControlId control) const {
    if (list(control) != BrowseList::Files) throw ProgrammingError(std::string(control.name()) + " is not the file list", errors::kWrongKind);
    return pattern_;
}

std::string BrowseLists::selectedFile(ControlId control) const {
    if (list(control) != BrowseList::Files) throw ProgrammingError(std::string(control.name()) + " is not the file list", errors::kWrongKind);
    return selected_ < 0 ? std::string() : files_[static_cast<std::size_t>(selected_)];
}

// ---- The user ----

// The user's actions come from a window's event loop: each ends in
// steg, so nothing unwinds into the window and a programming error
// on the way is reported.

void BrowseLists::chooseDrive(std::size_t index) noexcept {
    steg([&] {
        if (index >= drives_.size() || static_cast<int>(index) == drive_) return;
        drive_ = static_cast<int>(index);
        changed(BrowseList::Drives);
        raise(BrowseList::Drives);
    });
}

void BrowseLists::openFolder(std::size_t index) noexcept {
    steg([&] {
        if (index >= folderItems_.size()) return;
        // Copied, because showFolder clears folderItems_ and a reference into it would dangle.
        const std::string path = folderItems_[index].path;
        std::vector<Entry> entries;
        if (!listFolder(path, entries)) return;  // gone, or no access
        remember(path);
        const bool moved = path != folder_;
        showFolder(path, entries);
        if (moved) raise(BrowseList::Folders);
    });
}

void BrowseLists::selectFile(std::size_t index) noexcept {
    steg([&] {
        if (index >= files_.size()) return;
        selected_ = static_cast<int>(index);
        // Choosing the file that is already selected raises the event again, unlike the drive and
        // folder lists.
        raise(BrowseList::Files);
    });
}

// ---- Events ----

void BrowseLists::changed(BrowseList l) {
    if (shown) shown(l);
}

void BrowseLists::raise(BrowseList l) {
    if (!form_) return;
    const std::optional<ControlId>& id = ids_[static_cast<int>(l)];
    if (!id) return;
    // The form reports what it must itself; a list's event ends here.
    steg([&] {
        // The form sees a file choice as a click and a new drive or folder as a change.
        if (l == BrowseList::Files)
            form_->click(*id);
        else
            form_->change(*id);
    });
}

}  // namespace ringvaka::ui
