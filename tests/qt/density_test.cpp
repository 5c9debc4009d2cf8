// The three windows on a real X server at one density: each control at its
// twips rectangle times the scale, one face a window and the right one, no
// caption clipped in the fonts the program loads, the pictures drawn for the
// device pixels. A screenshot of each window is kept.
//
// The density comes from the environment that density_test.sh sets up
// (QT_SCALE_FACTOR, QT_FONT_DPI, or a screen of 192 dpi); the test is told
// what the windows must see:
//   RINGVAKA_DENSITY      a name for the density ("scale-2"), for the screenshots
//   RINGVAKA_RATIO        device pixels to a logical pixel
//   RINGVAKA_DPI          logical dots per inch
//   RINGVAKA_SCREENSHOTS  the folder the screenshots go to
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/typeface.h"
#include "platform/qt/window_system.h"
#include "storage/settings.h"
#include "support/program_folder.h"
#include "support/qt_events.h"
#include "support/recorders.h"
#include "ui/environment.h"
#include "ui/forms.h"
#include "ui/frmmain.h"
#include "ui/module1.h"
#include "ui/typeface.h"

namespace ringvaka {
namespace {

using ui::frmmain;

using test::ProgramFolder;
using test::wait_for;

double env_number(const char* name, double otherwise) {
    bool ok = false;
    const double v = qEnvironmentVariable(name).toDouble(&ok);
    return ok ? v : otherwise;
}

double ratio() { return env_number("RINGVAKA_RATIO", 1.0); }
double dpi() { return env_number("RINGVAKA_DPI", 96.0); }
QString density() { return qEnvironmentVariable("RINGVAKA_DENSITY", QStringLiteral("unnamed")); }

void screenshot(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("RINGVAKA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = QStringLiteral("%1/qt-%2-%3.png").arg(folder, density(), QString::fromUtf8(name));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

// The real program's windows with recording services.
struct Program {
    ProgramFolder dir;
    test::RecordingSound sound;
    test::RecordingLauncher launcher;
    test::RecordingTray tray;
    test::SetClock clock;
    qt::QtWindowSystem windows{nullptr, [] {}};
    ui::Environment env{windows, sound, launcher, tray, clock, fil_finns, dir.dir()};
    std::unique_ptr<ui::frmmain> main;

    Program() {
        dir.write("alarm.wav", test::tiny_wav());
        main = ui::Module1(env);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win()));
    }
    QWidget* win() { return dynamic_cast<qt::QtFormView&>(main->view()).window(); }
    QWidget* w(ui::ControlId name) { return win()->findChild<QWidget*>(QString::fromUtf8(name.name().data(), static_cast<qsizetype>(name.name().size()))); }
};

// Runs a check on the next modal window from inside its loop, then closes it.
void with_modal(const std::function<void(QWidget*)>& check) {
    QTimer::singleShot(0, [check] {
        QWidget* modal = nullptr;
        EXPECT_TRUE(wait_for([&] {
            modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed();
        }));
        if (modal) {
            check(modal);
            modal->close();
        }
    });
}

// Each of the three windows in turn, as the program shows it.
void for_each_window(Program& p, const std::function<void(QWidget*, const ui::FormSpec&, const char*)>& check) {
    check(p.win(), ui::frmmain_spec(), "frmmain");
    with_modal([&](QWidget* w) { check(w, ui::frmbläddra_spec(), "frmbladdra"); });
    QTest::mouseClick(p.w(frmmain::cmdfil), Qt::LeftButton);
    with_modal([&](QWidget* w) { check(w, ui::frmom_spec(), "frmom"); });
    QTest::mouseClick(p.w(frmmain::cmdom), Qt::LeftButton);
}

QWidget* control(QWidget* window, std::string_view name) {
    return window->findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

TEST(Density, WindowsSeeTheScreensDensity) {
    Program p;
    EXPECT_DOUBLE_EQ(p.win()->devicePixelRatioF(), ratio());
    EXPECT_DOUBLE_EQ(p.win()->logicalDpiY(), dpi());
}

// A rectangle in device pixels: a control's logical geometry, from the window's
// corner, times the scale.
QRect device_rect(QWidget* window, QWidget* w) {
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    const double r = window->devicePixelRatioF();
    return QRect(qRound(at.x() * r), qRound(at.y() * r), qRound(w->width() * r), qRound(w->height() * r));
}

TEST(Density, EveryControlAtItsTwipsRectangleTimesTheScale) {
    Program p;
    for_each_window(p, [](QWidget* window, const ui::FormSpec& spec, const char* name) {
        SCOPED_TRACE(name);
        // The window's own pixels, as the screen holds them.
        const QSize client = window->grab().size();
        EXPECT_NEAR(client.width(), spec.clientWidth / 15.0 * ratio(), 1.0);
        EXPECT_NEAR(client.height(), spec.clientHeight / 15.0 * ratio(), 1.0);
        for (const ui::ControlSpec& c : spec.controls) {
            SCOPED_TRACE(std::string(c.name));
            QWidget* w = control(window, c.name);
            ASSERT_NE(w, nullptr);
            int left = c.left, top = c.top;
            if (!c.parent.empty()) {
                const ui::ControlSpec* frame = spec.parent(c);
                left += frame->left;
                top += frame->top;
            }
            if (spec.idOf(c) == frmmain::imgon) left += 2520 - c.left;  // placed on imgoff's spot at load
            // Pictures take their picture's size: 48 pixels where the control
            // is made for one that big, else the standard 32.
            const bool picture = c.kind == ui::ControlKind::Image;
            const int side = std::min(c.width, c.height) >= 720 ? 720 : 480;
            const double width = picture ? side : c.width, height = picture ? side : c.height;
            const QRect got = device_rect(window, w);
            const double s = ratio() / 15.0;
            EXPECT_NEAR(got.x(), left * s, 1.0);
            EXPECT_NEAR(got.y(), top * s, 1.0);
            EXPECT_NEAR(got.width(), width * s, 1.0);
            EXPECT_NEAR(got.height(), height * s, 1.0);
        }
        screenshot(window, name);
    });
}

TEST(Density, EachWindowIsSetInOneFaceChosenForTheDensity) {
    const bool classic = ui::window_face(ui::classic_strikes(), ui::kFontPoints, dpi(), ratio()) == ui::Face::Classic;
    Program p;
    for_each_window(p, [classic](QWidget* window, const ui::FormSpec& spec, const char* name) {
        SCOPED_TRACE(name);
        for (const ui::ControlSpec& c : spec.controls) {
            SCOPED_TRACE(std::string(c.name));
            const QFont f = control(window, c.name)->font();
            EXPECT_EQ(qt::is_classic(f), classic);
            if (!classic) {
                EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
            }
            EXPECT_EQ(QFontInfo(f).bold(), c.bold);
        }
    });
    if (classic) {
        // The strike drawn is the 8 pt one, whose cells are 13 pixels high.
        EXPECT_EQ(QFontMetrics(p.w(frmmain::txttid)->font()).height(), 13);
    }
}

// The room a control gives its text, in logical pixels.
QRectF text_room(QWidget* w) {
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QRect r = edit->rect().marginsRemoved(edit->textMargins());
        constexpr int kEditMargin = 2;  // a line edit's own space beside its text
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        return QRectF(r).adjusted(frame + kEditMargin, frame, -frame - kEditMargin, -frame);
    }
    return QRectF(qobject_cast<QLabel*>(w)->contentsRect());
}

QString text_of(QWidget* w) {
    if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return {};
}

// Every caption, in the weight and text it has at that moment, fits the
// room its control gives it, across and up and down.
void expect_captions_fit(QWidget* window, const ui::FormSpec& spec) {
    for (const ui::ControlSpec& c : spec.controls) {
        // A path in a text box scrolls: only the texts the windows start with.
        if (c.kind == ui::ControlKind::TextBox && c.caption.empty()) continue;
        QWidget* w = control(window, c.name);
        const QString text = text_of(w);
        if (text.isEmpty()) continue;
        SCOPED_TRACE(std::string(c.name) + " \"" + text.toStdString() + "\"");
        const QFontMetricsF m(w->font());
        const QRectF room = text_room(w);
        EXPECT_LE(m.horizontalAdvance(text), room.width());
        EXPECT_LE(m.height(), room.height() + 0.5);
    }
}

TEST(Density, NoCaptionIsClipped) {
    Program p;
    for_each_window(p, [](QWidget* window, const ui::FormSpec& spec, const char* name) {
        SCOPED_TRACE(name);
        expect_captions_fit(window, spec);
    });
    // Armed: "Aktiverad", the next ring time, "Avaktivera" in bold.
    QTest::mouseClick(p.w(frmmain::cmdaktivera), Qt::LeftButton);
    ASSERT_TRUE(wait_for([&] { return text_of(p.w(frmmain::lblaktiv)) == QStringLiteral("Aktiverad"); }));
    SCOPED_TRACE("armed");
    expect_captions_fit(p.win(), ui::frmmain_spec());
    screenshot(p.win(), "frmmain-armed");
}

// Pixel for pixel, as the screen gets them (premultiplied by alpha).
bool same_pixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pa.height(); ++y)
        if (std::memcmp(pa.constScanLine(y), pb.constScanLine(y), static_cast<std::size_t>(pa.width()) * 4) != 0)
            return false;
    return true;
}

TEST(Density, PicturesAreDrawnForTheDevicePixels) {
    Program p;
    const int device = qRound(48 * ratio());
    auto* picture = qobject_cast<QLabel*>(p.w(frmmain::imgoff));
    const QPixmap shown = picture->pixmap();
    EXPECT_EQ(shown.size(), QSize(device, device));
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio());
    // Where the build renders the size, the picture is that rendering itself
    // (the PNG assets/ made, pixel for pixel).
    const QImage rendered(QStringLiteral(RINGVAKA_ICON_DIR "/ringvaka-%1.png").arg(device));
    if (QList<int>{RINGVAKA_ICON_SIZES}.contains(device)) {
        ASSERT_FALSE(rendered.isNull());
        EXPECT_TRUE(same_pixels(shown.toImage(), rendered));
    }
    // The window icon and the tray: an image at least as big as each size a
    // host asks for at this density, so nothing is ever scaled up.
    const QIcon icon = qt::picture_icon(Picture::AppIcon);
    for (int logical : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(logical);
        const QSize want(qCeil(logical * ratio()), qCeil(logical * ratio()));
        bool covered = false;
        for (const QSize& have : icon.availableSizes()) covered |= have.width() >= want.width();
        EXPECT_TRUE(covered);
        EXPECT_EQ(icon.pixmap(QSize(logical, logical), ratio()).size(), want);
    }
}

// Two screens of different densities (the offscreen platform's two_screens.json):
// a window moved from one to the other takes the face of the new one, every
// control at once, and keeps each control's weight; its picture is drawn
// again for the new screen's device pixels.
TEST(Density, AWindowMovedToAScreenOfAnotherDensityTakesItsFace) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        GTEST_SKIP() << "one density only";
    Program p;
    auto move_to = [&](QScreen* screen) {
        p.win()->windowHandle()->setScreen(screen);
        p.win()->move(screen->geometry().topLeft() + QPoint(20, 20));
        QCoreApplication::processEvents();
        ASSERT_EQ(p.win()->screen(), screen);
    };
    for (QScreen* screen : {screens[1], screens[0]}) {
        move_to(screen);
        const bool classic = ui::window_face(ui::classic_strikes(), ui::kFontPoints, screen->logicalDotsPerInchY(),
                                             screen->devicePixelRatio()) == ui::Face::Classic;
        SCOPED_TRACE(screen->name().toStdString());
        for (const ui::ControlSpec& c : ui::frmmain_spec().controls) {
            SCOPED_TRACE(std::string(c.name));
            const QFont f = control(p.win(), c.name)->font();
            EXPECT_EQ(qt::is_classic(f), classic);
            EXPECT_EQ(f.bold(), c.bold);
        }
        // The picture drawn again for the new screen's device pixels.
        const QPixmap shown = qobject_cast<QLabel*>(p.w(frmmain::imgoff))->pixmap();
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), screen->devicePixelRatio());
        EXPECT_EQ(shown.size(), QSize(48, 48) * screen->devicePixelRatio());
    }
}

}  // namespace
}  // namespace ringvaka
