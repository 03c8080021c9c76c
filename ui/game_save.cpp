#include "ui/game_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>

#include "save/game_save.h"
#include "ui/board_window.h"
#include "ui/save_file.h"

namespace ujoui {

QString SavedGamePath() {
    // Without a home there is no data folder, and no game is kept rather than one at the root.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/ujo/saved-game.json");
}

QString WriteSavedGame(const ujo::Game& g) {
    const QString path = SavedGamePath();
    if (path.isEmpty()) return QStringLiteral("there is no data folder");
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return QStringLiteral("the folder %1 cannot be created")
            .arg(QFileInfo(path).absolutePath());
    }
    return QString::fromStdString(
        ReplaceFile(QFile::encodeName(path).toStdString(), ujo::save::SaveGameText(g)));
}

void RemoveSavedGame() {
    if (!SavedGamePath().isEmpty()) QFile::remove(SavedGamePath());
}

RestoreOutcome RestoreSavedGame(ujo::Game& g) {
    const QString path = SavedGamePath();
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.exists()) return {};
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else if (file.size() > static_cast<qint64>(ujo::save::kMaxSaveSize)) {
        problem = QStringLiteral("the file is too large");
    } else {
        // Read no more than a save may hold, whatever the file claims its size to be.
        const QByteArray bytes = file.read(static_cast<qint64>(ujo::save::kMaxSaveSize) + 1);
        file.close();
        const auto error = ujo::save::LoadGameText(
            g, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!error) return {true, {}};
        problem = QString::fromStdString(*error);
    }
    file.close();

    // Set aside rather than deleted, so that a player or a bug report can still look at it.
    const QString aside = path + QStringLiteral(".bad");
    QFile::remove(aside);
    QString where;
    if (QFile::rename(path, aside)) {
        where = QStringLiteral("It has been set aside as %1.").arg(aside);
    } else if (QFile::remove(path)) {
        where = QStringLiteral("It has been removed.");
    } else {
        where = QStringLiteral("It could not be set aside: %1.").arg(path);
    }
    return {false, QStringLiteral("The saved game could not be read (%1). %2").arg(problem, where)};
}

// The window's side: a kept game comes back at start-up and is kept again at every close; a new
// game or the end of one drops it.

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
