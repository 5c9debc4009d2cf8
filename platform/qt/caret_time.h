// How long the caret of the Qt program's text boxes blinks after the last
// key or click (see caret.h). On its own so that the benchmarks, which watch
// the program from outside, wait for the same time.
#pragma once

#include <chrono>

namespace ringvaka::qt {

// Ten seconds, as GTK's own text boxes do (its gtk-cursor-blink-timeout).
// Only the Qt program needs it: the Windows text boxes are the system's own
// and blink as the system is set.
inline constexpr std::chrono::milliseconds caret_blink_time{10000};

}  // namespace ringvaka::qt
