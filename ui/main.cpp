// The Ujo board window: reads the settings, shows the empty board and waits for a new game.
#include <QApplication>

#include "ui/art.h"
#include "ui/board_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ujo"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    // The desktop entry's name: a Wayland desktop matches the window to the entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.ujo.Ujo"));
    ujoui::InitArt();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/icon.svg")));
    ujoui::BoardWindow window;
    ujoui::CloseOnTermination(window);
    if (!window.StartUpFromFiles()) return 0;
    window.show();
    return QApplication::exec();
}
