// The program's start procedure.
#pragma once

#include <memory>

#include "ui/environment.h"
#include "ui/frmmain.h"

namespace ringvaka::ui {

// Initialises the common controls, loads the main window (its Form_Load runs
// while it is hidden) and shows it modeless. The caller keeps the returned
// window for the whole run and then runs its event loop.
std::unique_ptr<frmmain> Module1(Environment& env);

}  // namespace ringvaka::ui
