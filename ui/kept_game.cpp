#include "ui/kept_game.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <string>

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

int StartsThatDiedRestoring() {
    const QString marker = RestoreMarkerPath();
    if (marker.isEmpty()) return 0;
    const QByteArray name = QFile::encodeName(marker);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return 0;
    if (!S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            ::rmdir(name.constData());  // only when empty: a folder of the player's stays
        } else {
            ::unlink(name.constData());  // the link itself, never what it points to
        }
        return 0;
    }
    const FileRead read = ReadRegularFile(marker, 16);
    // An empty marker is an older version's: one start ended.
    bool ok = false;
    const int starts = read.bytes ? read.bytes->trimmed().toInt(&ok) : 0;
    return ok && starts > 0 ? std::min(starts, kRestoreTries) : 1;
}

bool PutRestoreMarker(int starts) {
    const QString marker = RestoreMarkerPath();
    if (marker.isEmpty()) return false;
    return ReplaceFile(QFile::encodeName(marker).toStdString(), std::to_string(starts) + "\n")
        .empty();
}

namespace {

// Renames from to to unless to exists; false with errno EEXIST when it does.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link cannot replace a name either.
    if (::link(from.constData(), to.constData()) != 0) return false;
    ::unlink(from.constData());
    return true;
}

}  // namespace

QString SetSavedGameAside() {
    const QString path = SavedGamePath();
    // Set aside rather than deleted, so that a player or a bug report can still look at it; an
    // earlier one set aside stays too.
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= 1000; ++n) {
        const QString aside =
            n == 1 ? path + QStringLiteral(".bad") : QStringLiteral("%1.%2.bad").arg(path).arg(n);
        if (RenameNoReplace(from, QFile::encodeName(aside)))
            return QStringLiteral("It has been set aside as %1.").arg(aside);
        if (errno != EEXIST) break;
    }
    if (QFile::remove(path)) return QStringLiteral("It has been removed.");
    return QStringLiteral("It could not be set aside: %1.").arg(path);
}

}  // namespace ujoui
