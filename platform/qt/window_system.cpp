#include "platform/qt/window_system.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/typeface.h"

namespace ringvaka::qt {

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

// ---- QtWindowSystem ----

namespace {

// A step waiting for the windows being shown to be drawn for the first time.
class FirstDrawing : public QObject {
public:
    FirstDrawing(QObject* parent, std::function<void()> step) : QObject(parent), step_(std::move(step)) {}

    // Waits for a visible window that has not been exposed yet, or runs.
    void look() {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && !w->isExposed()) {
                w->installEventFilter(this);
                return;
            }
        run();
    }
    void run() {
        auto step = std::move(step_);
        step_ = nullptr;
        deleteLater();
        if (step) step();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { look(); });  // once the expose has drawn it
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> step_;
};

}  // namespace

QtWindowSystem::QtWindowSystem(QtTrayIcon* tray, std::function<void()> quit)
    : tray_(tray), quit_(std::move(quit)) {
    if (!quit_) quit_ = [] { QCoreApplication::exit(0); };
    use_classic_bold_style();
}

void QtWindowSystem::initCommonControls() {}

std::unique_ptr<ui::FormView> QtWindowSystem::createView(ui::Form& form, ui::FormView* owner) {
    auto* ownerView = dynamic_cast<QtFormView*>(owner);
    std::function<void()> ended;
    if (!ownerView) ended = [this] { endProgram(); };
    return std::make_unique<QtFormView>(form, ownerView, std::move(ended));
}

void QtWindowSystem::afterFirstDrawing(std::chrono::milliseconds latest, std::function<void()> step) {
    auto* waiting = new FirstDrawing(&waiting_, std::move(step));
    QTimer::singleShot(0, waiting, [waiting] { waiting->look(); });
    QTimer::singleShot(latest, waiting, [waiting] { waiting->run(); });
}

void QtWindowSystem::endProgram() {
    if (ended_) return;
    ended_ = true;
    if (tray_) tray_->remove();
    // exit, not quit: quit would first send every window a close request.
    quit_();
}

}  // namespace ringvaka::qt
