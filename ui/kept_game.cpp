#include "ui/kept_game.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "save/game_save.h"
#include "ui/regular_file.h"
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
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("the folder %1 cannot be created").arg(folder);
    }
    // The game's own folder is the player's alone, as its settings folder is; the data folder
    // above it is the desktop's and keeps its permissions.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QString::fromStdString(
        ReplaceFile(QFile::encodeName(path).toStdString(), ujo::save::SaveGameText(g)));
}

QString StatisticsPath() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/ujo/statistics.json");
}

void RemoveSavedGame() {
    if (!SavedGamePath().isEmpty()) QFile::remove(SavedGamePath());
}

RestoreOutcome RestoreSavedGame(ujo::Game& g) {
    const QString path = SavedGamePath();
    if (path.isEmpty()) return {};
    // Read no more than a save may hold, whatever the file claims its size to be.
    const FileRead read = ReadRegularFile(path, static_cast<qint64>(ujo::save::kMaxSaveSize));
    QString problem = read.problem;
    if (read.tooLarge) {
        problem = QStringLiteral("the file is too large");
    } else if (read.bytes) {
        const QByteArray& bytes = *read.bytes;
        const auto refused = ujo::save::LoadSavedGame(
            g, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!refused) return {true, {}};
        // The player reads what happened in his words; the detail is for a bug report.
        qWarning("ujo: the saved game was refused: %s", refused->detail.c_str());
        return {false, QStringLiteral("The saved game could not be read. %1 %2")
                           .arg(QString::fromStdString(refused->message), SetSavedGameAside())};
    } else if (problem.isEmpty()) {
        return {};  // gone meanwhile
    }
    return {false, QStringLiteral("The saved game could not be read (%1). %2")
                       .arg(problem, SetSavedGameAside())};
}

QString RestoreMarkerPath() {
    const QString path = SavedGamePath();
    return path.isEmpty() ? QString() : path + QStringLiteral(".restoring");
}

QString SetSavedGameAside() {
    const QString path = SavedGamePath();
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
    return where;
}

}  // namespace ujoui
