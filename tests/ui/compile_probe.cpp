// Compiled by the tests, once per probe: a control is named only through its
// form's table, so a misspelt name or a bare text does not compile.
#include "ui/frmmain.h"

using namespace ringvaka::ui;

#if defined(PROBE_CORRECT)
void probe(Form& form, FormView& view) {
    form.click(frmmain::cmdaktivera);
    view.setLeft(frmmain::imgon, frmmain_spec().at(frmmain::imgoff).left);
    constexpr ControlId id = kFrmmain.id("cmdavaktivera");
    view.setFocus(id);
}
#elif defined(PROBE_MISSPELT_ID)
constexpr ControlId id = kFrmmain.id("cmdAktivera");
#elif defined(PROBE_TEXT_FOR_CLICK)
void probe(Form& form) { form.click("cmdaktivera"); }
#elif defined(PROBE_TEXT_FOR_VIEW)
void probe(FormView& view) { view.setText("txtljud", ""); }
#endif
