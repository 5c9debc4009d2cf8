// The controls of a window on Linux, one place per control kind: the widget
// each kind is made as and the widget classes of our own, the text of each
// kind, and the events it hands on (QtFormView's control hooks, in
// controls.cpp). Each switch over ControlKind names every kind, with no
// default, so that a new kind is missed nowhere.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QValidator>

#include "ui/layout.h"

namespace ringvaka::qt {

// Limits what the user types (ui::typing_allowed), while a text that the
// program sets (which no validator sees) stays whole however long it is.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit), accepted_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { accepted_ = t; });
    }
    // The program's own texts pass whole.
    void setProgramText(QLineEdit* edit, const QString& text) {
        programText_ = true;
        edit->setText(text);
        programText_ = false;
    }
    State validate(QString& input, int&) const override {
        if (programText_ || input == accepted_) return Acceptable;
        return ui::typing_allowed(accepted_.toStdString(), input.toStdString(), limit_) ? Acceptable : Invalid;
    }

private:
    int limit_;
    QString accepted_;
    bool programText_ = false;
};

// No button is a default button, but Enter presses the button that has the
// focus, as Space does. Qt's own push button takes Enter only as a dialog's
// default button, and these windows have none.
class FormButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace ringvaka::qt
