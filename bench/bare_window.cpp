// A reference for the figures of the desktop program: a bare Qt Widgets
// window with a few widgets and nothing else (no tray icon, no fonts or
// translations of its own), measured the same way. It shows what Qt itself
// costs on this machine.
//   bare_window [TITLE]   the title is "Ringvaka" unless given
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    // "Ringvaka" is the title the probe waits for.
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Ringvaka"));
    // A fixed size, as the program's main window has: a tiling compositor
    // then floats it at that size too, instead of drawing it as large as a tile.
    window.setFixedSize(239, 351);
    auto* label = new QLabel(QStringLiteral("Starta alarmet klockan:"), &window);
    label->setGeometry(16, 16, 121, 17);
    auto* edit = new QLineEdit(QStringLiteral("10:00"), &window);
    edit->setGeometry(136, 16, 41, 19);
    auto* arm = new QPushButton(QStringLiteral("Aktivera"), &window);
    arm->setGeometry(16, 192, 89, 25);
    auto* close = new QPushButton(QStringLiteral("Stäng"), &window);
    close->setGeometry(144, 320, 89, 25);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::hide);
    window.show();
    return QApplication::exec();
}
