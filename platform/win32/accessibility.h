// Names for screen readers on Windows. A control's name is given to the
// system's annotation service only once a screen reader (any client of the
// accessibility interfaces) has asked one of the program's windows for its
// accessible object: until then the names wait in the controls, and nothing
// of the apartment, the accessibility library or the annotation service is
// loaded, since they cost a start that no reader hears.
#pragma once

#include <windows.h>

#include <string_view>

namespace ringvaka::win32 {

// Gives a control the name a screen reader says for it when a reader has
// asked already; otherwise the name waits (Win32View::readerArrives gives
// every waiting name at the reader's first request).
void name_for_readers(HWND hwnd, std::string_view name);

}  // namespace ringvaka::win32
