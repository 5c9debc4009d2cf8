// The three windows' control tables: what each window holds at design, before
// any handler runs. Both backends build their widgets from these.
#pragma once

#include "ui/form_spec.h"

namespace ringvaka::ui {

const FormSpec& frmmain_spec();     // "Ringvaka", the main window
const FormSpec& frmbläddra_spec();  // "Välj ljud", the browse dialog
const FormSpec& frmom_spec();       // "Om...", the About window

}  // namespace ringvaka::ui
