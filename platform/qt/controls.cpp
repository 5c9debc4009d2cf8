/*
 * Makes the widget for each row of a form's table and carries out later changes to it. The build
 * in form_view.cpp calls makeControl once per row and stores the widget with its row in controls_;
 * the setters find it there by name and cast it by the row's kind. The class made for a kind and
 * the casts for that kind must therefore change together. Two things are remembered beyond the
 * widgets: held_ keeps texts too long to show, written by setControlText and read by controlText,
 * and controls_ keeps the picture last set, which densityChanged draws again.
 */
#include "platform/qt/controls.h"

#include <QGroupBox>
#include <QLabel>

#include <string>

#include "platform/qt/form_view.h"
#include "platform/qt/lists.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/text.h"
#include "platform/qt/typeface.h"

namespace ringvaka::qt {

using ui::ControlKind;

QWidget* QtFormView::makeControl(const ui::ControlSpec* c, QWidget* parent) {
    const ui::ControlId name = spec().idOf(*c);
    QWidget* w = nullptr;
    switch (c->kind) {
        case ControlKind::Frame: {
            auto* box = new QGroupBox(q(c->caption), parent);
            w = box;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(q(c->caption), parent);
            // A QLabel otherwise guesses whether its text is rich text, and a caption that looks
            // like markup would lose its tags.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            // Labels are drawn in the button-text colour, the colour the
            // status word also returns to when the alarm is disarmed.
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
            label->setPalette(pal);
            w = label;
            break;
        }
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(q(c->caption), parent);
            edit->setCursorPosition(0);
            // Made after the box has its caption, because TypingLimit takes the box's current text
            // as the accepted one. A maxLength of 0 means no validator and no limit.
            if (c->maxLength > 0) edit->setValidator(new TypingLimit(edit, c->maxLength));
            if (c->borderless) {
                edit->setFrame(false);
                QPalette pal = edit->palette();
                pal.setColor(QPalette::Base, pal.color(QPalette::Button));
                pal.setColor(QPalette::Window, pal.color(QPalette::Button));
                edit->setPalette(pal);
                edit->setAutoFillBackground(true);
            }
            w = edit;
            break;
        }
        case ControlKind::Button: {
            auto* button = new FormButton(q(c->caption), parent);
            button->setAutoDefault(false);
            button->setDefault(false);
            // window_ is the connection's context object, so the connection ends with the window.
            // The name is captured by value because it must outlast this call.
            QObject::connect(button, &QPushButton::clicked, window_,
                             [this, name] { controlEvent(name, ui::Event::Click); });
            w = button;
            break;
        }
        case ControlKind::Image: {
            auto* image = new QLabel(parent);
            w = image;
            break;
        }
        case ControlKind::DriveList: w = new DriveList(parent, lists()); break;
        case ControlKind::DirList: w = new DirList(parent, lists(), pixels(c->indent)); break;
        case ControlKind::FileList: w = new FileList(parent, lists()); break;
    }
    return w;
}

void QtFormView::setControlName(ui::ControlId name, const std::string& spoken) {
    control(name).widget->setAccessibleName(q(spoken));
}

// A text by the control's kind; the form view lets only the kinds with a
// text through (ui::offers).
void QtFormView::setControlText(ui::ControlId name, const std::string& text) {
    const Control& c = control(name);
    switch (c.spec->kind) {
        case ControlKind::Frame: static_cast<QGroupBox*>(c.widget)->setTitle(q(text)); return;
        case ControlKind::Label: static_cast<QLabel*>(c.widget)->setText(q(text)); return;
        case ControlKind::Button: static_cast<QPushButton*>(c.widget)->setText(q(text)); return;
        case ControlKind::TextBox: {
            // Kept whole: only typing is limited. A text too long to show is
            // held here and the box shows its beginning.
            auto* edit = static_cast<QLineEdit*>(c.widget);
            // held_ must match the latest text: a long one replaces the entry and a short one
            // removes it, or controlText could answer with an older text.
            const std::string key(name.name());
            QString shown;
            if (too_long_to_show(text)) {
                shown = shown_part(text);
                held_[key] = HeldText{text, shown};
            } else {
                held_.erase(key);
                shown = q(text);
            }
            // The cast gives null for a box without a limit, which takes setText directly. With
            // one, setProgramText lifts the limit for this text only, and typing is afterwards
            // judged against the text now shown.
            if (auto* limit = dynamic_cast<TypingLimit*>(const_cast<QValidator*>(edit->validator())))
                limit->setProgramText(edit, shown);
            else
                edit->setText(shown);
            edit->setCursorPosition(0);
            return;
        }
        case ControlKind::Image:
        case ControlKind::DriveList:
        case ControlKind::DirList:
        case ControlKind::FileList: break;
    }
    throw ProgrammingError(std::string(name.name()) + " has no text", errors::kWrongKind);
}

std::string QtFormView::controlText(ui::ControlId name) const {
    const Control& c = control(name);
    switch (c.spec->kind) {
        case ControlKind::Frame: return u(static_cast<QGroupBox*>(c.widget)->title());
        case ControlKind::Label: return u(static_cast<QLabel*>(c.widget)->text());
        case ControlKind::Button: return u(static_cast<QPushButton*>(c.widget)->text());
        case ControlKind::TextBox: {
            // The whole of a held text while the box still shows its beginning
            // unchanged; once the user has edited it, the box's own text.
            auto* edit = static_cast<QLineEdit*>(c.widget);
            const auto it = held_.find(name.name());
            if (it != held_.end() && edit->text() == it->second.shown) return it->second.full;
            return u(edit->text());
        }
        case ControlKind::Image:
        case ControlKind::DriveList:
        case ControlKind::DirList:
        case ControlKind::FileList: break;
    }
    throw ProgrammingError(std::string(name.name()) + " has no text", errors::kWrongKind);
}

void QtFormView::setControlEnabled(ui::ControlId name, bool enabled) { control(name).widget->setEnabled(enabled); }

// Qt also answers false while a frame round the control is disabled, even if the control itself
// was enabled.
bool QtFormView::controlEnabled(ui::ControlId name) const { return control(name).widget->isEnabled(); }

void QtFormView::setControlVisible(ui::ControlId name, bool visible) { control(name).widget->setHidden(!visible); }

void QtFormView::setControlBold(ui::ControlId name, bool bold) {
    control(name).widget->setFont(control_font(font_, bold));
}

void QtFormView::setControlColour(ui::ControlId name, ui::Colour colour) {
    QWidget* w = control(name).widget;
    QPalette pal = w->palette();
    // The default colour is read from the window, since the widget's own palette may still hold a
    // colour set earlier.
    const QColor c = colour.kind == ui::Colour::Rgb ? QColor(colour.r, colour.g, colour.b)
                                                     : window_->palette().color(QPalette::ButtonText);
    // Three roles because the kinds draw their text from different ones: labels from WindowText,
    // text boxes from Text, buttons from ButtonText.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

// Moves sideways only; y stays as it is. The position counts from the parent, which may be a
// frame: 1500 twips put the control 100 pixels from its left edge.
void QtFormView::setControlLeft(ui::ControlId name, int twips) {
    QWidget* w = control(name).widget;
    w->move(pixels(twips), w->y());
}

void QtFormView::setControlPicture(ui::ControlId name, Picture picture, ui::PictureSize pictureSize) {
    auto* image = static_cast<QLabel*>(control(name).widget);
    // Not stretched: the image takes the picture's size.
    const int side = pictureSize == ui::PictureSize::Large ? ui::kLargePicturePixels : 32;
    const QSize size(side, side);
    // The size is in logical pixels and the ratio asks for a matching density: 32 at a ratio of 2
    // asks for 64 by 64 device pixels, still shown at 32.
    image->setPixmap(picture_icon(picture).pixmap(size, window_->devicePixelRatioF()));
    image->resize(size);
    // Written through controls_ because control() gives only const access. densityChanged skips
    // controls that have no picture recorded here.
    controls_.at(std::string(name.name())).picture = picture;
}

void QtFormView::setControlFocus(ui::ControlId name) {
    QWidget* w = control(name).widget;
    // setFocus does not look at the focus policy itself, so without this test a kind that build
    // gave NoFocus could still take the focus. A request that cannot be met is dropped silently.
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace ringvaka::qt
