// What a screen reader hears: the names the windows give their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/accessibility.h"
#include "ui/forms.h"
#include "ui/frmbladdra.h"
#include "ui/frmmain.h"
#include "ui/frmom.h"

namespace ringvaka::ui {
namespace {

// Pins two results per control: the name accessible_name gives, and which label naming_label
// finds. They are independent: lblaktiv has Label2 yet expects an empty name, while cmdfil expects
// "Bläddra..." with no label at all.
TEST(Accessibility, NamesAReaderHears) {
    struct Case {
        const FormSpec& spec;
        ControlId control;
        const char* name;  // "" when the control's own caption or text is its name
        // The label control's own name, not its caption; "" when no label names the control.
        const char* label;
    };
    const Case cases[] = {
        {frmmain_spec(), frmmain::txtljud, "Alarmljud (wave):", "Label4"},
        {frmmain_spec(), frmmain::txttid, "Starta alarmet klockan:", "Label1"},
        {frmmain_spec(), frmmain::txtupprepa, "Upprepa", "Label5"},
        {frmmain_spec(), frmmain::txtintervall, "Med intervallen", "Label6"},
        {frmmain_spec(), frmmain::txtfil, "Starta denna fil vid alarm:", "Label10"},
        {frmmain_spec(), frmmain::lblaktiv, "", "Label2"},
        {frmmain_spec(), frmmain::lblutfört, "", "Label3"},
        {frmmain_spec(), frmmain::lbltidnästa, "", "Label9"},
        {frmmain_spec(), frmmain::cmdfil, "Bläddra...", ""},
        {frmmain_spec(), frmmain::cmdbläddrafil, "Bläddra...", ""},
        {frmmain_spec(), frmmain::cmdaktivera, "", ""},
        {frmmain_spec(), frmmain::cmdavsluta, "", ""},
        {frmmain_spec(), frmmain::imgon, "Ringvaka", ""},
        {frmmain_spec(), frmmain::imgoff, "Ringvaka", ""},
        {frmom_spec(), frmom::Image1, "Ringvaka", ""},
        {frmom_spec(), frmom::Text1, "", ""},
        {frmbläddra_spec(), frmbläddra::cmdprova, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control.name()));
        const ControlSpec* ctl = &c.spec.at(c.control);
        EXPECT_EQ(accessible_name(c.spec, *ctl), c.name);
        const ControlSpec* label = naming_label(c.spec, *ctl);
        // A null label becomes an empty view, so a row with "" also asserts that no label is
        // found.
        EXPECT_EQ(label ? label->name : std::string_view{}, c.label);
    }
}

// A renamed label must not leave a box unnamed: every labelledBy row names a
// label of the same window, and every text box a reader can type into has one.
TEST(Accessibility, EveryNamingLabelExists) {
    for (const FormSpec* spec : {&frmmain_spec(), &frmbläddra_spec(), &frmom_spec()}) {
        for (const ControlSpec& ctl : spec->controls) {
            SCOPED_TRACE(std::string(spec->name) + "." + std::string(ctl.name));
            if (!ctl.labelledBy.empty()) {
                const ControlSpec* label = naming_label(*spec, ctl);
                // ASSERT rather than EXPECT, because the next lines dereference label. It ends the
                // whole test, so later controls and windows go unchecked after a failure.
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->kind, ControlKind::Label);
                EXPECT_FALSE(label->caption.empty());
            }
            if (ctl.kind == ControlKind::TextBox && !ctl.borderless) {
                EXPECT_FALSE(ctl.labelledBy.empty());
            }
            // Three dots tell a listener nothing, so such a button must get its name from
            // elsewhere than its caption.
            if (ctl.kind == ControlKind::Button && ctl.caption == "...") {
                EXPECT_FALSE(accessible_name(*spec, ctl).empty());
            }
        }
    }
}

// Checks labels_before_their_controls by its properties instead of a fixed list, so adding a
// control to a window needs no change here.
TEST(Accessibility, EachNamingLabelStandsDirectlyBeforeItsControl) {
    for (const FormSpec* spec : {&frmmain_spec(), &frmbläddra_spec(), &frmom_spec()}) {
        SCOPED_TRACE(std::string(spec->name));
        // Any order in, e.g. the table's own reversed.
        std::vector<const ControlSpec*> in;
        // Inserting at the front reverses the table: a, b, c becomes c, b, a. A label that
        // preceded its box in the table now follows it, and the function has to move it.
        for (const ControlSpec& c : spec->controls) in.insert(in.begin(), &c);
        const auto out = labels_before_their_controls(*spec, in);
        // Catches a dropped or doubled control.
        ASSERT_EQ(out.size(), in.size());
        std::vector<const ControlSpec*> others_in, others_out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (const ControlSpec* label = naming_label(*spec, *out[i])) {
                // Must stop the test at i = 0, where the unsigned i - 1 below would wrap and index
                // far outside the vector.
                ASSERT_GT(i, 0u);
                // Compares pointers, so it must be the very same table entry. A label naming two
                // controls could not stand directly before both, so each label may name just one.
                EXPECT_EQ(out[i - 1], label) << out[i]->name;
            }
        }
        // Everything else keeps its relative order.
        auto is_label = [&](const ControlSpec* c) {
            // A control counts as a label only if it names something in this window; its kind is
            // not asked, so a Label that names nothing must keep its place among the others.
            for (const ControlSpec& x : spec->controls)
                if (naming_label(*spec, x) == c) return true;
            return false;
        };
        for (const ControlSpec* c : in) if (!is_label(c)) others_in.push_back(c);
        for (const ControlSpec* c : out) if (!is_label(c)) others_out.push_back(c);
        // With the labels filtered out, both lists must match. For example, box, label, button may
        // become label, box, button, as both leave box, button; swapping box and button would
        // fail.
        EXPECT_EQ(others_in, others_out);
    }
}

}  // namespace
}  // namespace ringvaka::ui
