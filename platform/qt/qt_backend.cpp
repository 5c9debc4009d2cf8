#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/tecken.h"
#include "platform/qt/activation.h"
#include "platform/qt/lists.h"
#include "platform/qt/qt_services.h"
#include "ui/accessibility.h"
#include "ui/layout.h"
#include "ui/typeface.h"

namespace ringvaka::qt {
namespace {

using ui::ControlKind;


QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string u(const QString& s) { return s.toStdString(); }

// A text box shows at most this many UTF-16 units of a text: the most a
// QLineEdit holds by default, and more than that makes its layout take
// seconds per megabyte. A longer text that the program sets is kept whole
// beside the box, which shows its beginning.
constexpr qsizetype kShownUnits = 32767;

// The UTF-16 units one character takes in a text box: a pair beyond the
// 16-bit range, else one (a malformed byte shows as one replacement).
qsizetype units_of(const Tecken& t) { return t.giltigt && t.kod > 0xFFFF ? 2 : 1; }

// Whether a UTF-8 text has more UTF-16 units than a text box shows; counts
// no further than it needs.
bool too_long_to_show(const std::string& s) {
    if (s.size() <= static_cast<std::size_t>(kShownUnits)) return false;
    qsizetype units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const Tecken t = läs_tecken(s, i);
        units += units_of(t);
        if (units > kShownUnits) return true;
        i += t.längd;
    }
    return false;
}

// The beginning of a UTF-8 text that a text box shows, whole characters
// only; converts no more of the text than it needs.
QString shown_part(const std::string& s) {
    std::size_t bytes = 0;
    qsizetype units = 0;
    while (bytes < s.size()) {
        const Tecken t = läs_tecken(s, bytes);
        if (units + units_of(t) > kShownUnits) break;
        units += units_of(t);
        bytes += t.längd;
    }
    QString part = q(std::string_view(s.data(), bytes));
    if (part.size() > kShownUnits) {  // in case the converter counts otherwise
        qsizetype cut = kShownUnits;
        if (part[cut - 1].isHighSurrogate()) --cut;
        part.truncate(cut);
    }
    return part;
}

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

// The classic face has no bold cut, and Qt does not embolden an application
// font. Bold text in it is drawn the way the classic system does: twice, one
// pixel apart, in a font whose letters are each a pixel wider apart
// (control_font), so the second stroke never runs into the next letter.
class ClassicBoldStyle : public QProxyStyle {
public:
    explicit ClassicBoldStyle(QString family) : family_(std::move(family)) {}
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, role);
        const QFont& f = painter->font();
        if (f.bold() && f.family() == family_)
            QProxyStyle::drawItemText(painter, rect.translated(ui::kClassicBoldOverstrike, 0), flags, pal, enabled,
                                      text, role);
    }

private:
    QString family_;
};

}  // namespace

int pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QIcon picture_icon(Picture picture) {
    switch (picture) {
        case Picture::AppIcon: {
            // The build keeps each size as pixels ready to show (icon_pixels):
            // no PNG is decoded, and no image-format plugin is asked about one.
            static const QIcon icon = [] {
                QIcon i;
                for (int size : {RINGVAKA_ICON_SIZES}) {
                    const QResource pixels(QStringLiteral(":/ringvaka/ringvaka-%1.argb").arg(size));
                    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
                    if (pixels.compressionAlgorithm() != QResource::NoCompression ||
                        pixels.size() != image.sizeInBytes())
                        throw ui::ProgrammingError("the " + std::to_string(size) + " px icon is not in the program");
                    std::memcpy(image.bits(), pixels.data(), static_cast<std::size_t>(image.sizeInBytes()));
                    i.addPixmap(QPixmap::fromImage(std::move(image)));
                }
                return i;
            }();
            return icon;
        }
    }
    throw ui::ProgrammingError("no picture " + std::to_string(static_cast<int>(picture)), errors::kWrongKind);
}

namespace {
// The classic face, loaded once from fonts-wine; empty when it is missing.
const QString& classic_face() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return names.isEmpty() ? QString() : names.front();
    }();
    return family;
}

const QString& scalable_face() {
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))
                                      ? QStringLiteral("Liberation Sans")
                                      : QStringLiteral("DejaVu Sans");
    return family;
}
}  // namespace

QFont window_font(double dpi, double ratio) {
    const bool have_classic = !classic_face().isEmpty();
    const auto strikes = have_classic ? ui::classic_strikes() : std::span<const ui::Strike>();
    const bool classic = ui::window_face(strikes, ui::kFontPoints, dpi, ratio) == ui::Face::Classic;
    QFont font(classic ? classic_face() : scalable_face());
    font.setPointSizeF(ui::kFontPoints);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont window_font(const QWidget* window) { return window_font(window->logicalDpiY(), window->devicePixelRatioF()); }

QFont program_font() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? window_font(screen->logicalDotsPerInchY(), screen->devicePixelRatio()) : window_font(96, 1);
}

bool is_classic(const QFont& font) { return !classic_face().isEmpty() && font.family() == classic_face(); }

QFont control_font(const QFont& window, bool bold) {
    QFont f = window;
    f.setBold(bold);
    if (bold && is_classic(window)) f.setLetterSpacing(QFont::AbsoluteSpacing, ui::kClassicBoldOverstrike);
    return f;
}

namespace {
// Qt 6 names the standard buttons in the context QPlatformTheme; an older
// catalogue (qt_sv.qm is one) has the same words under QDialogButtonBox.
class ButtonWordsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        QString t = QTranslator::translate(context, source, disambiguation, n);
        if (t.isEmpty() && context && qstrcmp(context, "QPlatformTheme") == 0)
            t = QTranslator::translate("QDialogButtonBox", source, disambiguation, n);
        return t;
    }
};
}  // namespace

bool install_translations(QApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new ButtonWordsTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        QApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

// ---- FormWindow ----

FormWindow::FormWindow(QtFormView& view, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), view_(view) {}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides; the window itself is hidden or unloaded by the view.
    event->ignore();
    view_.closeRequest();
}

bool FormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Moved to another screen, which may have another density.
    if (event->type() == QEvent::ScreenChangeInternal) view_.densityChanged();
    return handled;
}

// ---- QtFormView ----

QtFormView::QtFormView(ui::Form& form, QtFormView* owner, std::function<void()> ended)
    : FormView(form, owner), owner_(owner), ended_(std::move(ended)) {
    build();
}

QtFormView::~QtFormView() {
    if (modalLoop_) modalLoop_->quit();
    delete window_.data();  // nullptr when the owner's window took it along
}

void QtFormView::build() {
    const ui::FormSpec& spec = this->spec();
    const bool sizable = spec.border == ui::Border::Sizable;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    flags |= sizable ? (Qt::Window | Qt::WindowMinimizeButtonHint) : Qt::WindowFlags(Qt::Dialog);
    QWidget* ownerWindow = owner_ ? owner_->window() : nullptr;
    window_ = new FormWindow(*this, ownerWindow, flags);
    window_->setObjectName(q(spec.name));
    window_->setWindowTitle(q(spec.caption));
    // One face for the whole window, chosen for the screen it is made on.
    font_ = window_font(window_);
    window_->setFont(font_);
    const QSize client(pixels(spec.clientWidth), pixels(spec.clientHeight));
    if (sizable)
        window_->resize(client);
    else
        window_->setFixedSize(client);
    if (spec.appIcon) window_->setWindowIcon(picture_icon(Picture::AppIcon));

    prepareLists();
    // Frames first: the other controls may sit inside one.
    std::vector<const ui::ControlSpec*> order;
    for (const auto& c : spec.controls)
        if (c.kind == ControlKind::Frame) order.push_back(&c);
    for (const auto& c : spec.controls)
        if (c.kind != ControlKind::Frame) order.push_back(&c);

    for (const ui::ControlSpec* c : order) {
        QWidget* parent = window_;
        if (const ui::ControlSpec* frame = spec.parent(*c)) parent = controls_.at(std::string(frame->name)).widget;
        QWidget* w = nullptr;
        const ui::ControlId name = spec.idOf(*c);
        switch (c->kind) {
            case ControlKind::Frame: {
                auto* box = new QGroupBox(q(c->caption), parent);
                w = box;
                break;
            }
            case ControlKind::Label: {
                auto* label = new QLabel(q(c->caption), parent);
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
        w->setObjectName(q(c->name));
        if (const std::string_view spoken = ui::accessible_name(spec, *c); !spoken.empty())
            w->setAccessibleName(q(spoken));
        w->setGeometry(pixels(c->left), pixels(c->top), pixels(c->width), pixels(c->height));
        if (!c->tooltip.empty()) w->setToolTip(q(c->tooltip));
        if (c->bold) w->setFont(control_font(font_, true));
        w->setEnabled(c->enabled);
        w->setHidden(!c->visible);
        if (!ui::takes_focus(c->kind)) w->setFocusPolicy(Qt::NoFocus);
        controls_.emplace(std::string(c->name), Control{c, w});
        if (c->kind == ControlKind::Image && c->appIcon) setPicture(name, Picture::AppIcon);
    }

    startLists();

    // A label that names a control is its buddy: Qt's accessibility then
    // reports the pair as labelled-by and label-for.
    for (const auto& [n, ctl] : controls_) {
        const ui::ControlSpec* label = ui::naming_label(spec, *ctl.spec);
        if (!label) continue;
        const auto it = controls_.find(label->name);
        if (auto* buddy = it == controls_.end() ? nullptr : qobject_cast<QLabel*>(it->second.widget))
            buddy->setBuddy(ctl.widget);
    }

    // The focus order is the table's.
    const std::vector<const ui::ControlSpec*> chain = ui::tab_order(spec);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(widget(spec.idOf(*chain[i - 1])), widget(spec.idOf(*chain[i])));

    if (spec.hasTimer) {
        timer_ = new QTimer(window_);
        timer_->setTimerType(Qt::PreciseTimer);  // coarse timers drift by up to a second a tick
        QObject::connect(timer_, &QTimer::timeout, window_, [this] { timerTick(); });
    }
}

const QtFormView::Control& QtFormView::control(ui::ControlId name) const {
    return controls_.at(std::string(row(name).name));
}

QWidget* QtFormView::widget(ui::ControlId name) const { return control(name).widget; }

std::unique_ptr<ui::BrowseLists> QtFormView::makeLists() { return std::make_unique<PosixBrowseLists>(); }

void QtFormView::showListItems(ui::ControlId list) {
    const Control& c = control(list);
    switch (c.spec->kind) {
        case ControlKind::DriveList: static_cast<DriveList*>(c.widget)->refresh(); return;
        case ControlKind::DirList: static_cast<DirList*>(c.widget)->refresh(); return;
        case ControlKind::FileList: static_cast<FileList*>(c.widget)->refresh(); return;
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Button:
        case ControlKind::Image: return;  // not lists
    }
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
            const std::string key(name.name());
            QString shown;
            if (too_long_to_show(text)) {
                shown = shown_part(text);
                held_[key] = HeldText{text, shown};
            } else {
                held_.erase(key);
                shown = q(text);
            }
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
    throw ui::ProgrammingError(std::string(name.name()) + " has no text", errors::kWrongKind);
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
    throw ui::ProgrammingError(std::string(name.name()) + " has no text", errors::kWrongKind);
}

void QtFormView::setControlEnabled(ui::ControlId name, bool enabled) { control(name).widget->setEnabled(enabled); }

bool QtFormView::controlEnabled(ui::ControlId name) const { return control(name).widget->isEnabled(); }

void QtFormView::setControlVisible(ui::ControlId name, bool visible) { control(name).widget->setHidden(!visible); }

void QtFormView::setControlBold(ui::ControlId name, bool bold) {
    control(name).widget->setFont(control_font(font_, bold));
}

void QtFormView::setControlColour(ui::ControlId name, ui::Colour colour) {
    QWidget* w = control(name).widget;
    QPalette pal = w->palette();
    const QColor c = colour.kind == ui::Colour::Rgb ? QColor(colour.r, colour.g, colour.b)
                                                     : window_->palette().color(QPalette::ButtonText);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

void QtFormView::setControlLeft(ui::ControlId name, int twips) {
    QWidget* w = control(name).widget;
    w->move(pixels(twips), w->y());
}

void QtFormView::setControlPicture(ui::ControlId name, Picture picture, ui::PictureSize pictureSize) {
    auto* image = static_cast<QLabel*>(control(name).widget);
    // Not stretched: the image takes the picture's size.
    const int side = pictureSize == ui::PictureSize::Large ? ui::kLargePicturePixels : 32;
    const QSize size(side, side);
    image->setPixmap(picture_icon(picture).pixmap(size, window_->devicePixelRatioF()));
    image->resize(size);
    controls_.at(std::string(name.name())).picture = picture;
}

void QtFormView::setControlFocus(ui::ControlId name) {
    QWidget* w = control(name).widget;
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
}

void QtFormView::setTimer(int ms) {
    if (ms <= 0)
        timer_->stop();
    else
        timer_->start(ms);
}

void QtFormView::setIcon(Picture picture) { window_->setWindowIcon(picture_icon(picture)); }

// The frame round a window's client area: its own once it is shown; before
// that, the one its shown owner has (the window system draws it only then).
QMargins QtFormView::frameMargins() const {
    const QWidget* shown = window_->isVisible()                       ? window_.data()
                           : owner_ && owner_->window()->isVisible() ? owner_->window()
                                                                      : nullptr;
    if (!shown) return {};
    const QRect f = shown->frameGeometry(), g = shown->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

ui::Rect QtFormView::frame() const {
    const QRect r = window_->geometry().marginsAdded(frameMargins());
    return {r.x(), r.y(), r.width(), r.height()};
}

ui::Rect QtFormView::workArea() const {
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {r.x(), r.y(), r.width(), r.height()};
}

void QtFormView::moveFrame(int left, int top) {
    const QMargins m = frameMargins();
    window_->setGeometry(QRect(QPoint(left + m.left(), top + m.top()), window_->size()));
}

// The first window shown takes the focus at the first control of the tab
// order that can have it, unless the form put it somewhere already.
void QtFormView::focusFirst() {
    if (focused_) return;
    focused_ = true;
    if (window_->focusWidget()) return;
    for (const ui::ControlSpec* c : ui::tab_order(spec())) {
        QWidget* w = widget(spec().idOf(*c));
        if (!w->isEnabled() || w->isHidden()) continue;
        w->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void QtFormView::showWindow() {
    focusFirst();
    window_->show();
    window_->activateWindow();
}

void QtFormView::runModal() {
    focusFirst();
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    window_->activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (window_->isVisible()) loop.exec();
    modalLoop_ = nullptr;
}

void QtFormView::hideWindow() { window_->hide(); }

void QtFormView::minimiseWindow() { window_->showMinimized(); }

bool QtFormView::windowVisible() const { return window_->isVisible(); }

void QtFormView::activateWindow() {
    const ActivationToken token;
    if (window_->isMinimized()) window_->showNormal();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtFormView::closeWindow() {
    window_->hide();
    if (modalLoop_) modalLoop_->quit();
}

void QtFormView::endRun() {
    if (ended_) ended_();
}

void QtFormView::densityChanged() {
    for (const auto& [n, ctl] : controls_)
        if (ctl.picture) setPicture(spec().idOf(*ctl.spec), *ctl.picture);
    const QFont chosen = window_font(window_);
    if (chosen.family() == font_.family()) return;
    font_ = chosen;
    window_->setFont(font_);
    for (const auto& [n, ctl] : controls_) ctl.widget->setFont(control_font(font_, ctl.widget->font().bold()));
}

ui::MessageAnswer QtFormView::showMessage(std::string_view title, const std::string& text, ui::MessageKind kind) {
    QString body = q(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool question = kind == ui::MessageKind::Question;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning, q(title), body,
                    question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    box.setFont(font_);
    if (question) box.setDefaultButton(QMessageBox::Yes);
    // Plain buttons, as in the system's own message boxes: no pictures on them.
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    const int answer = box.exec();
    if (!question) return ui::MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No;
}

// ---- QtWindowSystem ----

QtWindowSystem::QtWindowSystem(QtTrayIcon* tray, std::function<void()> quit)
    : tray_(tray), quit_(std::move(quit)) {
    if (!quit_) quit_ = [] { QCoreApplication::exit(0); };
    if (!classic_face().isEmpty() && !dynamic_cast<ClassicBoldStyle*>(QApplication::style()))
        QApplication::setStyle(new ClassicBoldStyle(classic_face()));
}

void QtWindowSystem::initCommonControls() {}

std::unique_ptr<ui::FormView> QtWindowSystem::createView(ui::Form& form, ui::FormView* owner) {
    auto* ownerView = dynamic_cast<QtFormView*>(owner);
    std::function<void()> ended;
    if (!ownerView) ended = [this] { endProgram(); };
    return std::make_unique<QtFormView>(form, ownerView, std::move(ended));
}

void QtWindowSystem::endProgram() {
    if (ended_) return;
    ended_ = true;
    if (tray_) tray_->remove();
    // exit, not quit: quit would first send every window a close request.
    quit_();
}

}  // namespace ringvaka::qt
