// A failure of a platform call (a window, a list, the tray component) and
// the numbers the program gives its own failures. Arming and disarming
// report a failure as "Ett fel uppstod: " followed by its number.
#pragma once

#include <stdexcept>
#include <string>

namespace ringvaka {

struct Failure : std::runtime_error {
    explicit Failure(int number, const std::string& what = "failure")
        : std::runtime_error(what), number(number) {}
    int number;
};

// The program's own failure numbers, the same on every platform, taken from
// the classic runtime's numbering. A failure the system reports with a number
// of its own (the tray component, a window that cannot be made) carries the
// system's number instead.
namespace errors {
// "Object required": a window asked for a control it does not have.
inline constexpr int kNoSuchControl = 424;
// "Invalid property value": a call that the control's kind does not offer,
// such as a list path for a text box.
inline constexpr int kWrongKind = 380;
// "Path not found": a folder list or file list asked to show a folder that
// is not there or cannot be listed.
inline constexpr int kPathNotFound = 76;
// "Device unavailable": a drive list asked for a drive that is not there or
// holds no medium.
inline constexpr int kDeviceUnavailable = 68;
}  // namespace errors

}  // namespace ringvaka
