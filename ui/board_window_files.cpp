// The window's files: "ujo.ini" read at start-up and written at close, the window's place beside
// it, and the game kept between runs, which comes back at start-up and is kept again at every
// close; a new game or the end of one drops it.
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include "game/rules.h"
#include "save/game_save.h"
#include "ui/board_window.h"
#include "ui/kept_game.h"
#include "ui/save_file.h"
#include "ui/window_place.h"

namespace ujoui {

namespace {
const char* const kSettingsFile = "ujo.ini";
}  // namespace

void BoardWindow::StartUpFromFiles() {
    QFile file(QString::fromLatin1(kSettingsFile));
    std::string text;
    const bool read = file.open(QIODevice::ReadOnly);
    // Only the head of the file counts: a huge file cannot slow the start or the game.
    if (read) text = file.read(static_cast<qint64>(ujo::kSettingsMaxBytes)).toStdString();
    // The clock seeds the game: milliseconds since the epoch change with every start.
    StartUp(read ? &text : nullptr,
            static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    RestoreWindowPlace();
    RestoreSavedGame();
}

void BoardWindow::RestoreWindowPlace() {
    const std::optional<WindowPlace> place = ReadWindowPlace(QString::fromLatin1(kWindowPlaceFile));
    if (!place) return;
    // The place is used only where it is still on a screen and the window fits there: screens
    // change between runs. Otherwise the window keeps its fitting size and the desktop's place.
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect avail = s->availableGeometry();
        const QRect on = avail.intersected(place->normal);
        if (on.width() < 64 || on.height() < 64) continue;
        QRect r = place->normal;
        r.setSize(r.size().boundedTo(avail.size()).expandedTo(minimumSizeHint()));
        setGeometry(r);
        break;
    }
    if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

bool BoardWindow::SaveWindowPlace() const {
    return WriteWindowPlace(QString::fromLatin1(kWindowPlaceFile),
                            {normalGeometry(), isMaximized()});
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    KeepUnfinishedGame(true);
    // A failed write keeps the old file whole, and the player learns that this run's settings
    // were not saved.
    const std::string error = ReplaceFile(kSettingsFile, ujo::SettingsText(game_));
    if (!error.empty()) {
        MessageBox("Your settings could not be saved in " + std::string(kSettingsFile) + " (" +
                       error + "). The file keeps the settings it had before.",
                   "Ujo", false);
    }
    if (!SaveWindowPlace()) qWarning("ujo: cannot write %s", kWindowPlaceFile);
    if (history_) history_->close();
    if (composition_) composition_->close();
    if (about_) about_->close();
    event->accept();
}

void BoardWindow::RestoreSavedGame() {
    const RestoreOutcome outcome = ujoui::RestoreSavedGame(game_);
    Sync();
    if (outcome.restored) {
        // The button the game waits on takes the focus once the window is up, as after a click.
        QTimer::singleShot(0, this, [this] {
            const ujo::Board& b = game_.board;
            if (b.continue_.visible) {
                Focus("continue");
            } else if (b.confirm.visible && b.confirm.enabled) {
                Focus("confirm");
            }
            Sync();
        });
    }
    // Told over the board once it is up, not before the window appears.
    if (!outcome.problem.isEmpty()) {
        QTimer::singleShot(0, this, [this, text = outcome.problem.toStdString()] {
            MessageBox(text, ujo::kTitle, false);
        });
    }
}

void BoardWindow::KeepUnfinishedGame(bool mayTell) {
    if (!ujo::save::GameInProgress(game_)) return;
    const QString problem = WriteSavedGame(game_);
    if (!problem.isEmpty() && mayTell) {
        MessageBox("The game could not be saved (" + problem.toStdString() + ").", ujo::kTitle,
                   false);
    }
}

// Logging out of the desktop may end the program without closing the window.
void BoardWindow::WatchSessionEnd() {
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { KeepUnfinishedGame(false); });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { KeepUnfinishedGame(false); });
}

void BoardWindow::GameStarted() {
    RemoveSavedGame();
}

void BoardWindow::GameOver() {
    RemoveSavedGame();
}

}  // namespace ujoui
