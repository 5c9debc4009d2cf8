#include "platform/qt/window_system.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

void QtWindowSystem::endProgram() {
    if (ended_) return;
    ended_ = true;
    if (tray_) tray_->remove();
    // exit, not quit: quit would first send every window a close request.
    quit_();
}

}  // namespace ringvaka::qt
