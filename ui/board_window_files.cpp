// The window's files: "ujo.ini" and the options beside it, read at start-up and written when an
// option changes and at close; the window's place beside them; and the game kept between runs,
// which comes back at start-up and is saved after every completed action, so that a crash, a
// kill or a power cut loses at most the action in progress. A new game or the end of one drops
// it. The writes run off the board's thread; one copy of the program at a time keeps the files.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <ctime>

#include "game/rules.h"
#include "save/game_save.h"
#include "ui/analysis_window.h"
#include "ui/board_window.h"
#include "ui/disk_writer.h"
#include "ui/kept_game.h"
#include "ui/options_file.h"
#include "ui/regular_file.h"
#include "ui/review_window.h"
#include "ui/save_file.h"
#include "ui/window_place.h"

namespace ujoui {

namespace {

const char* const kSettingsFile = "ujo.ini";
const char* const kLockFile = "ujo.lock";

std::string Bytes(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

bool BoardWindow::StartUpFromFiles() {
    if (!LockFolder()) return false;
    const FileRead settings =
        ReadRegularFile(QString::fromLatin1(kSettingsFile), qint64(ujo::kSettingsMaxBytes));
    std::string text;
    // Only the head of the file counts: a huge file cannot slow the start or the game.
    if (settings.bytes) text = Bytes(*settings.bytes);
    // The clock seeds the game: milliseconds since the epoch change with every start.
    StartUp(settings.bytes ? &text : nullptr,
            static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    ReadOptions();
    writtenSettings_ = ujo::SettingsText(game_);
    RestoreWindowPlace();
    if (keepsFiles_) {
        // What a write cut off by a kill or a power cut left beside the files this copy keeps.
        for (const QString& file :
             {QString::fromLatin1(kSettingsFile), QString::fromLatin1(kOptionsFile),
              QString::fromLatin1(kWindowPlaceFile), SavedGamePath()}) {
            if (!file.isEmpty()) RemoveStaleTempFiles(QFile::encodeName(file).toStdString());
        }
    }
    if (startMoment) startMoment("before restore");
    if (keepsFiles_) {
        RestoreSavedGame();
    } else {
        StepAsideFromTheFirstCopy();
    }
    return true;
}

namespace {

// Takes a lock; an empty text when taken, kHeld when a live copy holds it, else the reason it
// cannot be taken. What stands in a lock's place and is no copy's lock (a link, an empty folder,
// a file with no owner written in it, as a crash while making one leaves) is cleared first.
const char* const kHeld = "held";

QString TakeLock(QLockFile& lock) {
    lock.setStaleLockTime(0);  // held for as long as the program runs; a dead holder's is stale
    if (lock.tryLock(100)) return {};
    const QString path = lock.fileName();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        qint64 pid = 0;
        QString host, app;
        const bool owned = S_ISREG(st.st_mode) && lock.getLockInfo(&pid, &host, &app);
        if (lock.error() == QLockFile::LockFailedError && owned) return QString::fromLatin1(kHeld);
        // A file without an owner may be one a copy is writing this instant: only an old one goes.
        const bool old = st.st_mtime + 5 < std::time(nullptr);
        if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && !owned && old)) {
            ::unlink(name.constData());
        } else if (S_ISDIR(st.st_mode)) {
            ::rmdir(name.constData());
        }
        if (lock.tryLock(100)) return {};
        if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QStringLiteral("%1 is a folder").arg(path);
    }
    return QStringLiteral("%1 cannot be made: %2")
        .arg(path, lock.error() == QLockFile::PermissionError ? QStringLiteral("no permission")
                                                              : QStringLiteral("an error"));
}

}  // namespace

// One copy of the program keeps the files of a folder: a second one would overwrite the first
// one's game and settings at every action. A lock beside the settings (when that folder takes
// files at all) and one beside the saved game, which copies started from other folders share.
// The player chooses to open a copy that keeps nothing.
bool BoardWindow::LockFolder() {
    QStringList paths;
    if (QFileInfo(QStringLiteral(".")).isWritable()) paths << QString::fromLatin1(kLockFile);
    if (!SavedGamePath().isEmpty()) {
        const QString folder = QFileInfo(SavedGamePath()).absolutePath();
        QDir().mkpath(folder);
        paths << folder + QLatin1Char('/') + QString::fromLatin1(kLockFile);
    }
    QString problem;
    for (const QString& path : paths) {
        auto lock = std::make_unique<QLockFile>(path);
        problem = TakeLock(*lock);
        if (!problem.isEmpty()) break;
        locks_.push_back(std::move(lock));
    }
    if (problem.isEmpty()) return true;
    locks_.clear();
    keepsFiles_ = false;
    bool open = false;
    if (problem == QString::fromLatin1(kHeld)) {
        open = MessageBox(
            "Ujo is already open on this computer, with your saved game. This copy plays without "
            "it and saves nothing: no game, settings or window place. Open it anyway?",
            ujo::kTitle, true);
    } else {
        qWarning("ujo: cannot lock: %s", qPrintable(problem));
        open = MessageBox("Ujo cannot make sure that it is the only copy using your saved game (" +
                              problem.toStdString() +
                              "). This copy can play without it and save nothing: no game, "
                              "settings or window place. Open it anyway?",
                          ujo::kTitle, true);
    }
    if (!open) return false;
    // Told apart from the first copy at a glance, in the title (and in its place, below).
    setWindowTitle(QStringLiteral("Ujo (second copy: keeps nothing)"));
    return true;
}

void BoardWindow::ReadOptions() {
    const FileRead read = ReadRegularFile(QString::fromLatin1(kOptionsFile), 4096);
    const Options options = read.bytes ? ParseOptions(*read.bytes) : Options{};
    if (options.expertOpponents) ujo::SetExpertOpponents(game_, true);
    writtenOptions_ = Bytes(OptionsText(options));
    menuFresh_ = true;
    Sync();
}

// An option changed: its file is written now, not at close, so that a crash keeps it.
void BoardWindow::WriteOptionFiles() {
    if (!keepsFiles_) return;
    const std::string settings = ujo::SettingsText(game_);
    const std::string options = Bytes(OptionsText({game_.board.menu.ExpertOpponents.checked}));
    if (settings != writtenSettings_) writer_->Write(kSettingsFile, settings);
    if (options != writtenOptions_) writer_->Write(kOptionsFile, options);
    writtenSettings_ = settings;
    writtenOptions_ = options;
}

// Writes both files and waits for them; the reason "ujo.ini" could not be written, or nothing.
std::string BoardWindow::WriteOptionFilesNow() {
    writtenSettings_.clear();
    writtenOptions_.clear();
    WriteOptionFiles();
    writer_->Flush();
    return writer_->LastError(kSettingsFile);
}

QString BoardWindow::ScreenKeyOf(const QScreen* s) const {
    return s ? ScreenKey(s->geometry().size(), s->devicePixelRatio()) : QString();
}

void BoardWindow::RestoreWindowPlace() {
    FitMinimumToScreen();
    const std::optional<WindowPlaces> places =
        ReadWindowPlaces(QString::fromLatin1(kWindowPlaceFile));
    if (!places) return;
    // Each screen set-up has a place of its own: the window goes where it was on the first one
    // at hand that has one, the window's own screen first, whole and never larger than it.
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* own = screen(); own && screens.removeOne(own)) screens.prepend(own);
    for (QScreen* s : screens) {
        const WindowPlace* place = places->find(ScreenKeyOf(s));
        if (!place) continue;
        const auto r = PlaceOnScreens(place->normal, {s->availableGeometry()}, minimumSizeHint());
        if (!r) continue;
        setGeometry(*r);
        if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // A place kept before screens were told apart: on the screen it overlaps most. On no screen
    // at all, the window keeps its fitting size and the desktop's place.
    const WindowPlace* place = places->find(QString());
    if (!place) return;
    QList<QRect> available;
    for (const QScreen* s : screens) available << s->availableGeometry();
    if (const auto r = PlaceOnScreens(place->normal, available, minimumSizeHint())) {
        setGeometry(*r);
    }
    if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

// A second copy opens down and to the right of where the first one does, not over it: smaller
// where the screen has no room beside it, as far as the smallest window allows.
void BoardWindow::StepAsideFromTheFirstCopy() {
    constexpr int kStep = 48;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect was = geometry();
    for (const QSize size : {was.size(), was.size() - QSize(kStep, kStep)}) {
        const auto r = PlaceOnScreens(QRect(was.topLeft() + QPoint(kStep, kStep), size),
                                      {s->availableGeometry()}, minimumSizeHint());
        if (r && r->topLeft() != was.topLeft()) {
            setGeometry(*r);
            return;
        }
    }
}

// The place for the window's screen set-up replaces only that one's: the others stay as they were.
bool BoardWindow::SaveWindowPlace() const {
    const QString file = QString::fromLatin1(kWindowPlaceFile);
    WindowPlaces places = ReadWindowPlaces(file).value_or(WindowPlaces{});
    places.put(ScreenKeyOf(screen()), {normalGeometry(), isMaximized()});
    return WriteWindowPlaces(file, places);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // The game is kept as it stood before the human's last action: the same draws follow when
    // he makes it again.
    StopThinking();
    if (keepsFiles_) {
        KeepUnfinishedGame(true);
        // A failed write keeps the old file whole, and the player learns that this run's
        // settings were not saved.
        const std::string error = WriteOptionFilesNow();
        if (!error.empty()) {
            MessageBox("Your settings could not be saved in " + std::string(kSettingsFile) + " (" +
                           error + "). The file keeps the settings it had before.",
                       "Ujo", false);
        }
        if (!SaveWindowPlace()) qWarning("ujo: cannot write %s", kWindowPlaceFile);
        DropRestoreMarker();
    }
    locks_.clear();
    if (history_) history_->close();
    if (composition_) composition_->close();
    if (about_) about_->close();
    if (analysis_) analysis_->close();
    if (review_) review_->close();
    event->accept();
}

void BoardWindow::CloseWithoutQuestion() {
    // Boxes waiting for an answer are answered as closed; the engine's next box sees the window
    // closing.
    closing_ = true;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) break;
    }
    close();
}

void BoardWindow::RestoreSavedGame() {
    // Starts that ended between bringing the game back and showing it, perhaps because of that
    // very game: after kRestoreTries of them it is not brought back again.
    const int died = StartsThatDiedRestoring();
    const bool saved = QFileInfo::exists(SavedGamePath());
    if (died >= kRestoreTries && saved) {
        QFile::remove(RestoreMarkerPath());
        const QString text = QStringLiteral(
                                 "The last starts of Ujo ended while they were bringing back your "
                                 "saved game, so it is not brought back again. %1")
                                 .arg(SetSavedGameAside());
        QTimer::singleShot(0, this,
                           [this, t = text.toStdString()] { MessageBox(t, ujo::kTitle, false); });
        return;
    }
    if (died > 0 && !saved) QFile::remove(RestoreMarkerPath());
    // On the disk before the restore runs, or it could not tell of a crash in it.
    if (saved) restoreMarker_ = PutRestoreMarker(died + 1);
    if (startMoment) startMoment("restoring");
    const RestoreOutcome outcome = ujoui::RestoreSavedGame(game_);
    FocusBoard();
    Sync();
    if (!outcome.restored || painted_) {
        DropRestoreMarker();
    } else {
        // The guard ends once the restored board is on the screen: a start that dies later (a
        // kill, a lost desktop) had brought the game back well.
        connect(
            this, &BoardWindow::firstPainted, this,
            [this] {
                QTimer::singleShot(0, this, [this] {
                    DropRestoreMarker();
                    if (startMoment) startMoment("shown");
                });
            },
            Qt::SingleShotConnection);
    }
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

void BoardWindow::DropRestoreMarker() {
    if (!restoreMarker_) return;
    restoreMarker_ = false;
    QFile::remove(RestoreMarkerPath());
}

// After every completed action and the computer turns it led to: the game as it now stands goes
// to the disk, off this thread.
void BoardWindow::AfterAction() {
    RefreshAnalysis();
    if (!keepsFiles_) return;
    DropRestoreMarker();
    if (!ujo::save::GameInProgress(game_) || SavedGamePath().isEmpty()) return;
    if (!QDir().mkpath(QFileInfo(SavedGamePath()).absolutePath())) return;  // told at close
    // A copy of the record is all this thread pays; the text is made on the writer's thread.
    writer_->WriteMade(QFile::encodeName(SavedGamePath()).toStdString(),
                       [kept = std::make_shared<const ujo::Game>(game_)] {
                           return ujo::save::SaveGameText(*kept);
                       });
}

void BoardWindow::KeepUnfinishedGame(bool mayTell) {
    if (!keepsFiles_) return;
    // Mid-step the board may show the step as it stood at a box: the game before the action is
    // the one to keep.
    const ujo::Game& g = before_ ? *before_ : game_;
    if (!ujo::save::GameInProgress(g)) {
        writer_->Flush();
        return;
    }
    writer_->Flush();  // an older save still in flight must not land after this one
    const QString problem = WriteSavedGame(g);
    if (!problem.isEmpty() && mayTell) {
        MessageBox("The game could not be saved (" + problem.toStdString() + ").", ujo::kTitle,
                   false);
    }
}

void BoardWindow::FlushFiles() {
    writer_->Flush();
}

// Logging out of the desktop may end the program without closing the window.
void BoardWindow::WatchSessionEnd() {
    writer_ = std::make_unique<DiskWriter>();
    keepsFiles_ = true;
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { KeepUnfinishedGame(false); });
#endif
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { KeepUnfinishedGame(false); });
}

void BoardWindow::DropKeptGame() {
    if (keepsFiles_ && !SavedGamePath().isEmpty())
        writer_->Remove(QFile::encodeName(SavedGamePath()).toStdString());
}

void BoardWindow::GameStarted() {
    DropKeptGame();
    // A new game starts with no turn button holding the focus from the last one.
    FocusBoard();
}

void BoardWindow::GameOver() {
    DropKeptGame();      // no game is kept
    KeepFinishedGame();  // but kept for review
}

namespace {

int gTerminationPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gTerminationPipe[1], &byte, 1);
}

}  // namespace

void CloseOnTermination(BoardWindow& window) {
    // A signal handler may do almost nothing: it wakes the event loop through a pipe, and the
    // window closes there as Exit closes it, keeping the game.
    if (gTerminationPipe[0] < 0 && ::pipe2(gTerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("ujo: cannot watch for termination signals");
        return;
    }
    auto* notifier = new QSocketNotifier(gTerminationPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char buffer[16];
        while (::read(gTerminationPipe[0], buffer, sizeof buffer) > 0) {
        }
        window.CloseWithoutQuestion();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

}  // namespace ujoui
