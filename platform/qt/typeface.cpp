#include "platform/qt/typeface.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QWidget>

#include <span>

#include "ui/typeface.h"

namespace ringvaka::qt {

namespace {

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

void use_classic_bold_style() {
    if (!classic_face().isEmpty() && !dynamic_cast<ClassicBoldStyle*>(QApplication::style()))
        QApplication::setStyle(new ClassicBoldStyle(classic_face()));
}

}  // namespace ringvaka::qt
