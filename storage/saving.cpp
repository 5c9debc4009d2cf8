// The rules of saving a settings file, written once for every platform.
#include "storage/saving.h"

#include <chrono>
#include <thread>

#include "storage/filesystem.h"

namespace ringvaka::fs {
namespace {

// How long a save waits for another program (an editor, a backup, a virus
// scanner) to let go of the old file before it rewrites the file in place:
// long enough for a scanner's look, short enough that "Avsluta" does not
// seem to hang.
constexpr auto kHeldPause = std::chrono::milliseconds(100);
constexpr int kHeldTries = 10;

// A rewrite in place that fails half-way (a disk too full for a longer text)
// puts the old text back, which fits where it was.
bool rewrite_or_restore(const SaveTarget& target, const std::string& bytes) {
    const std::optional<std::string> old = read_bytes(target.path);
    if (rewrite_in_place(target, bytes)) return true;
    if (old) rewrite_in_place(target, *old);
    return false;
}

}  // namespace

bool replace_bytes(const std::string& path, const std::string& bytes) {
    const SaveTarget target = save_target(path);
    // A folder, a device, or a file this user may not write keeps its place
    // and its content.
    if (target.kind == SaveTarget::Other) return false;
    if (target.kind == SaveTarget::File && !target.writable) return false;

    bool saved = false;
    if (target.kind == SaveTarget::File && target.linked) {
        // A new file would split the names into two files: the others would
        // keep the old text.
        saved = rewrite_or_restore(target, bytes);
    } else {
        Replaced result = replace_through_temporary(target, bytes);
        for (int tries = 1; result == Replaced::Held && tries < kHeldTries; ++tries) {
            std::this_thread::sleep_for(kHeldPause);
            result = replace_through_temporary(target, bytes);
        }
        switch (result) {
            case Replaced::Yes: saved = true; break;
            case Replaced::Failed: break;
            case Replaced::Held:
                // Still held: the file itself is rewritten, as below, when
                // the other program lets it be written.
                [[fallthrough]];
            case Replaced::NotHere:
                // A writable file in a folder that takes no new file (a
                // prepared setup.ini in a shared program folder), or one that
                // a new file could not keep the owner of: the file itself is
                // rewritten. Such a save is not safe against a kill half-way,
                // but it is the only one that saves at all, or that leaves
                // the file whose it was.
                saved = target.kind == SaveTarget::File && rewrite_or_restore(target, bytes);
                break;
        }
    }
    if (saved) remove_leftovers(target.folder, target.name);
    return saved;
}

namespace {
constexpr std::string_view kTmp = ".tmp-";
// Process ids have at most nine digits on every platform we run on.
constexpr std::size_t kMaxPidDigits = 9;

// The number that a run of digits at the start of s gives, and how many
// digits there were; none when s does not start with 1 to max digits.
std::optional<unsigned long> leading_number(std::string_view s, std::size_t max, std::size_t& used) {
    used = 0;
    unsigned long n = 0;
    while (used < s.size() && s[used] >= '0' && s[used] <= '9') {
        if (used == max) return std::nullopt;
        n = n * 10 + static_cast<unsigned long>(s[used] - '0');
        ++used;
    }
    if (used == 0) return std::nullopt;
    return n;
}
}  // namespace

std::string temporary_name(std::string_view name, unsigned long pid, unsigned counter) {
    std::string out(1, temporary_mark);
    out += name;
    out += kTmp;
    out += std::to_string(pid);
    out += '-';
    out += std::to_string(counter);
    return out;
}

std::optional<unsigned long> leftover_owner(std::string_view name, std::string_view entry) {
    if (entry.size() < 1 + name.size() + kTmp.size() || entry[0] != temporary_mark ||
        entry.substr(1, name.size()) != name || entry.substr(1 + name.size(), kTmp.size()) != kTmp)
        return std::nullopt;
    std::string_view rest = entry.substr(1 + name.size() + kTmp.size());
    std::size_t used = 0;
    const auto pid = leading_number(rest, kMaxPidDigits, used);
    if (!pid || *pid == 0 || used == rest.size() || rest[used] != '-') return std::nullopt;
    rest.remove_prefix(used + 1);
    // The counter: digits to the end of the name.
    if (!leading_number(rest, rest.size() + 1, used) || used != rest.size()) return std::nullopt;
    return pid;
}

void remove_leftovers(const std::string& folder, const std::string& name) {
    const std::string prefix = temporary_mark + name + std::string(kTmp);
    const unsigned long self = current_process_id();
    for (const std::string& entry : names_starting_with(folder, prefix)) {
        const auto owner = leftover_owner(name, entry);
        if (!owner || *owner == self || !process_has_ended(*owner)) continue;
        remove_file(folder, entry);
    }
}

}  // namespace ringvaka::fs
