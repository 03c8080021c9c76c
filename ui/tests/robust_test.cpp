// The window's safety nets, each against the real window and, where only a real process shows
// it, against the program itself: Expert Opponents and the window alive while computers think,
// the game saved after every action, the end on a termination signal, the crash-loop guard, one
// writer per folder, the window's place on a screen and files that are no regular files.
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ai/computer_players.h"
#include "game/rules.h"
#include "save/game_save.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/kept_game.h"
#include "ui/options_file.h"
#include "ui/tests/window_tests.h"
#include "ui/tools/drive.h"
#include "ui/window_place.h"

using ujoui::BoardWindow;
using namespace ujoui::testing;

namespace {

void NewGame(BoardWindow& w, const char* item) {
    w.Action(QString::fromLatin1(item))->trigger();
    w.WaitWhileThinking();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The game a file holds, loaded the way a start loads it.
std::optional<ujo::Game> Loaded(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    ujo::Game g;
    g.seats = &ujo::BuiltInPlayers();
    ujo::StartUp(g, nullptr, 1);
    if (ujo::save::LoadGameText(g, std::string_view(bytes.constData(), bytes.size())))
        return std::nullopt;
    return g;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// Searches of a fixed budget with no time cap: under a slow build (the sanitizers') the game's
// own cap would cut them at a point that differs from run to run.
void Repeatable(ujoui::BoardWindow& w) {
    w.expertSettings().rollouts = 16;
    w.expertSettings().timeCapSeconds = 1e9;
}

}  // namespace

class RobustTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        UseFolder(dir_);
    }
    void init() {
        RemoveWindowFiles();
        QFile::remove(QStringLiteral("ujo.lock"));
        QFile::remove(ujoui::SavedGamePath() + QStringLiteral(".bad"));
    }

    void expertOpponentsIsAnOptionExclusiveWithEasyMode() {
        auto w = FromFiles();
        QAction* expert = w->Action(QStringLiteral("ExpertOpponents"));
        QAction* easy = w->Action(QStringLiteral("EasyMode"));
        QVERIFY(expert && expert->isCheckable() && !expert->isChecked());
        QVERIFY(expert->text().contains(QLatin1Char('&')));
        QVERIFY(!expert->toolTip().isEmpty() && expert->toolTip() != expert->text());
        easy->trigger();
        expert->trigger();
        QVERIFY(expert->isChecked() && !easy->isChecked());
        QVERIFY(w->game().expertOpponents);
        QCOMPARE(w->game().Difficulty, 1.0f);
        // Written at once, not at close: a crash keeps it.
        w->FlushFiles();
        QCOMPARE(ujoui::ParseOptions(ReadAll(QString::fromLatin1(ujoui::kOptionsFile))),
                 ujoui::Options{true});
        easy->trigger();
        QVERIFY(!expert->isChecked() && easy->isChecked() && !w->game().expertOpponents);
        expert->trigger();
        w->close();
        QCOMPARE(ReadAll(QStringLiteral("ujo.ini")).count("\r\n"), 8);  // ujo.ini keeps its lines
        auto again = FromFiles();
        QVERIFY(again->Action(QStringLiteral("ExpertOpponents"))->isChecked());
        QVERIFY(again->game().expertOpponents);
        QVERIFY(!again->Action(QStringLiteral("EasyMode"))->isChecked());
    }

    void theSavedGameKeepsTheOptionAndOldSavesLoadWithoutIt() {
        auto w = FromFiles();
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        NewGame(*w, "new3PG");
        w->FlushFiles();
        auto kept = Loaded(ujoui::SavedGamePath());
        QVERIFY(kept && kept->expertOpponents && kept->board.menu.ExpertOpponents.checked);
        // A save written before the option existed.
        QByteArray text = ReadAll(ujoui::SavedGamePath());
        const qsizetype at = text.indexOf("\"ExpertOpponents\":");
        QVERIFY(at > 0);
        text.remove(at, text.indexOf('}', at) + 2 - at);
        WriteAll(ujoui::SavedGamePath() + QStringLiteral(".old"), text);
        auto old = Loaded(ujoui::SavedGamePath() + QStringLiteral(".old"));
        QVERIFY(old && !old->expertOpponents && !old->board.menu.ExpertOpponents.checked);
    }

    // With Expert Opponents the computer turns run off the window's thread: the window goes on
    // painting, takes no board input meanwhile and says who is thinking.
    void theWindowStaysAliveWhileComputersThink() {
        auto w = FromFiles();
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        w->Action(QStringLiteral("SkipContinue"))->trigger();
        NewGame(*w, "new5PG");
        int thought = 0, ignored = 0;
        for (int step = 0; step < 40; ++step) {
            const bool more = ujoui::DriveStep(*w, [&](const std::function<void()>& click) {
                click();
                if (!w->Thinking()) return;
                ++thought;
                QCOMPARE(w->Board()->cursor().shape(), Qt::BusyCursor);
                auto* status =
                    qobject_cast<ujoui::ControlWidget*>(w->Control(QStringLiteral("status")));
                QVERIFY(status->caption().contains(QStringLiteral("thinking")));
                // A click meanwhile goes nowhere.
                const std::string before = w->game().board.status.caption;
                w->ControlClicked("confirm", -1);
                w->ControlClicked("button1", -1);
                ignored += w->Thinking() ? 1 : 0;
                w->WaitWhileThinking();
                QVERIFY(w->Board()->cursor().shape() != Qt::BusyCursor);
            });
            if (!more) break;
        }
        QVERIFY(thought > 5);
        QVERIFY(ignored > 0);
    }

    // Closing while the computers think keeps the game as it stood before the human's action;
    // the same action on the restored game leads to the same game as without the close.
    void closingMidThoughtKeepsTheGameBeforeTheAction() {
        ujo::Game unbroken, before;
        for (bool close : {false, true}) {
            init();
            auto w = FromFiles();
            Repeatable(*w);
            w->Action(QStringLiteral("ExpertOpponents"))->trigger();
            w->Action(QStringLiteral("SkipContinue"))->trigger();
            w->game().Rnd.Seed(99);  // both runs play the same game
            NewGame(*w, "new4PG");
            for (int step = 0; step < 6; ++step) {
                QVERIFY(ujoui::DriveStep(*w));
                w->WaitWhileThinking();
            }
            if (!close) {
                ujoui::DriveStep(*w, [&](const std::function<void()>& click) {
                    before = w->game();
                    click();
                    w->WaitWhileThinking();
                });
                unbroken = w->game();
                continue;
            }
            bool thinking = false;
            QVERIFY(ujoui::DriveStep(*w, [&](const std::function<void()>& click) {
                before = w->game();
                click();
                thinking = w->Thinking();
                w->close();
            }));
            QVERIFY(thinking);
            QVERIFY(!w->Thinking());
        }
        auto kept = Loaded(ujoui::SavedGamePath());
        QVERIFY(kept);
        QVERIFY(kept->board == before.board);
        QCOMPARE(kept->Rnd.State(), before.Rnd.State());
        auto resumed = FromFiles();
        Repeatable(*resumed);
        QVERIFY(resumed->game().board == before.board);
        ujoui::DriveStep(*resumed, [&](const std::function<void()>& click) {
            click();
            resumed->WaitWhileThinking();
        });
        QVERIFY(resumed->game().board.status.caption == unbroken.board.status.caption);
        QCOMPARE(resumed->game().Rnd.State(), unbroken.Rnd.State());
        QCOMPARE(resumed->game().Score, unbroken.Score);
    }

    // A request to end from the system while the computer players' step waits on a box of its
    // own (a new game asks before it ends this one): the step takes the box as cancelled, the
    // window closes without waiting on the box, and the game is kept as it stood.
    void anEndWhileTheStepWaitsOnABoxKeepsTheGame() {
        auto w = FromFiles();
        Repeatable(*w);
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        NewGame(*w, "new4PG");
        QVERIFY(ujoui::DriveStep(*w));
        w->WaitWhileThinking();
        const ujo::Game before = w->game();
        QString asked;
        QTimer ender;
        QObject::connect(&ender, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !asked.isEmpty()) return;
            asked = box->text();
            w->CloseWithoutQuestion();
        });
        ender.start(5);
        w->Action(QStringLiteral("new3PG"))->trigger();
        QVERIFY(w->Thinking());
        QVERIFY(WaitFor([&] { return !w->isVisible() && !w->Thinking(); }, 20000));
        QCOMPARE(asked, QStringLiteral("Are you sure you wish to end the current game?"));
        auto kept = Loaded(ujoui::SavedGamePath());
        QVERIFY(kept);
        QCOMPARE(int(kept->NumPlayers), 4);
        QVERIFY(kept->board == before.board);
        QCOMPARE(kept->Rnd.State(), before.Rnd.State());
    }

    // What a kill at any moment would leave: after every action the file holds the game as the
    // window shows it.
    void theGameIsSavedAfterEveryAction() {
        auto w = FromFiles();
        w->Action(QStringLiteral("SkipContinue"))->trigger();
        NewGame(*w, "new3PG");
        for (int step = 0; step < 60; ++step) {
            if (!ujoui::DriveStep(*w)) break;
            if (!ujo::save::GameInProgress(w->game())) break;
            w->FlushFiles();
            auto kept = Loaded(ujoui::SavedGamePath());
            QVERIFY2(kept, qPrintable(QStringLiteral("after action %1").arg(step + 1)));
            QVERIFY(kept->board == w->game().board);
            QCOMPARE(kept->Rnd.State(), w->game().Rnd.State());
        }
    }

    void aSecondCopyTellsThePlayerAndKeepsNothing() {
        auto first = FromFiles();
        NewGame(*first, "new3PG");
        first->FlushFiles();
        const QByteArray kept = ReadAll(ujoui::SavedGamePath());
        {
            BoxAnswerer cancel(false);
            QVERIFY(!FromFiles());  // the player chose not to open it
            QCOMPARE(cancel.texts.size(), 1);
            QVERIFY(cancel.texts[0].contains(QStringLiteral("already open")));
        }
        BoxAnswerer ok(true);
        auto second = FromFiles();
        QVERIFY(second && !second->KeepsFiles());
        QCOMPARE(int(second->game().GameState), 0);  // the first copy's game stays with it
        NewGame(*second, "new5PG");
        second->Action(QStringLiteral("EasyMode"))->trigger();
        second->close();
        QCOMPARE(ReadAll(ujoui::SavedGamePath()), kept);
        QVERIFY(!QFile::exists(QStringLiteral("ujo.ini")));
        first->close();
        QVERIFY(QFile::exists(QStringLiteral("ujo.ini")));
        QVERIFY(FromFiles()->KeepsFiles());  // free again
    }

    // Temporary files of writes cut off by a kill: those of processes no longer running go at
    // the next start; a running process's and the player's own files stay.
    void staleTemporaryFilesGoAtAStart() {
        const QString save = ujoui::SavedGamePath();
        const QStringList stale = {
            save + QStringLiteral(".999999999.3.tmp"),  // beyond any process id
            save + QStringLiteral(".%1.1.tmp").arg(QCoreApplication::applicationPid()),
            QStringLiteral("ujo.ini.999999999.1.tmp")};
        const QStringList kept = {save + QStringLiteral(".1.2.tmp"),  // process 1 runs
                                  save + QStringLiteral(".notes.tmp"),
                                  save + QStringLiteral(".999999999.tmp")};
        for (const QString& f : stale + kept) WriteAll(f, "x");
        auto w = FromFiles();
        QVERIFY(w && w->KeepsFiles());
        for (const QString& f : stale) QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        for (const QString& f : kept) QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        for (const QString& f : kept) QFile::remove(f);
    }

    // A copy started from another folder uses the same saved game: it is told as well.
    void aCopyFromAnotherFolderIsTold() {
        auto first = FromFiles();
        QVERIFY(first && first->KeepsFiles());
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(other.path()));
        {
            BoxAnswerer cancel(false);
            QVERIFY(!FromFiles());
            QCOMPARE(cancel.texts.size(), 1);
            QVERIFY(cancel.texts[0].contains(QStringLiteral("already open")));
        }
        QVERIFY(QDir::setCurrent(dir_.path()));
        first.reset();
        QVERIFY(FromFiles()->KeepsFiles());
    }

    // A settings folder the player cannot write still gets one copy at a time on the saved game.
    void aReadOnlySettingsFolderStillLocksTheSavedGame() {
        if (::geteuid() == 0) QSKIP("root writes into read-only folders");
        QTemporaryDir readOnly;
        QVERIFY(QDir::setCurrent(readOnly.path()));
        QCOMPARE(::chmod(QFile::encodeName(readOnly.path()).constData(), 0555), 0);
        {
            auto first = FromFiles();
            QVERIFY(first && first->KeepsFiles());
            BoxAnswerer cancel(false);
            QVERIFY(!FromFiles());
            QCOMPARE(cancel.texts.size(), 1);
            QVERIFY(cancel.texts[0].contains(QStringLiteral("already open")));
        }
        ::chmod(QFile::encodeName(readOnly.path()).constData(), 0755);
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    // What stands where a lock goes and is no copy's lock: cleared, or, when it cannot be, said
    // plainly; never "already open".
    void aLockThatIsNoLockIsNoOtherCopy_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k :
             {"empty folder", "dangling link", "old file without owner", "folder with a file"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void aLockThatIsNoLockIsNoOtherCopy() {
        QFETCH(QString, kind);
        const QString saves = QFileInfo(ujoui::SavedGamePath()).absolutePath();
        QDir().mkpath(saves);
        const QStringList locks = {QStringLiteral("ujo.lock"), saves + QStringLiteral("/ujo.lock")};
        for (const QString& lock : locks) {
            const QByteArray name = QFile::encodeName(lock);
            if (kind.contains(QStringLiteral("folder"))) {
                QVERIFY(QDir().mkpath(lock));
                if (kind.contains(QStringLiteral("file")))
                    WriteAll(lock + QStringLiteral("/x"), "x");
            } else if (kind == QStringLiteral("dangling link")) {
                QCOMPARE(::symlink("nowhere", name.constData()), 0);
            } else {
                WriteAll(lock, "not a lock");
                const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
                QCOMPARE(::utimes(name.constData(), old), 0);
            }
        }
        {
            BoxAnswerer ok(true);
            auto w = FromFiles();
            QVERIFY(w);
            if (kind == QStringLiteral("folder with a file")) {
                QCOMPARE(ok.texts.size(), 1);
                QVERIFY2(ok.texts[0].contains(QStringLiteral("cannot make sure")) &&
                             ok.texts[0].contains(QStringLiteral("is a folder")),
                         qPrintable(ok.texts[0]));
                QVERIFY(!w->KeepsFiles());
            } else {
                QVERIFY2(ok.texts.isEmpty(), qPrintable(ok.texts.join(QLatin1Char(' '))));
                QVERIFY(w->KeepsFiles());
            }
        }
        for (const QString& lock : locks) {
            QDir(lock).removeRecursively();
            QFile::remove(lock);
        }
    }

    void theWindowComesBackOnTheScreen_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("huge, far up left")
            << QByteArray("left=-99000\ntop=-99000\nwidth=100000\nheight=100000\nmaximized=0\n");
        QTest::newRow("title bar off the screen")
            << QByteArray("left=-936\ntop=-736\nwidth=1000\nheight=800\nmaximized=0\n");
        QTest::newRow("past the bottom right")
            << QByteArray("left=1800\ntop=1000\nwidth=900\nheight=700\nmaximized=0\n");
    }
    void theWindowComesBackOnTheScreen() {
        QFETCH(QByteArray, text);
        WriteAll(QString::fromLatin1(ujoui::kWindowPlaceFile), text);
        auto w = FromFiles();
        const QRect avail = w->screen()->availableGeometry();
        QVERIFY2(avail.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())));
        QVERIFY(w->width() >= w->minimumSizeHint().width());
    }

    // A FIFO with no writer in place of a file would block an ordinary open for ever.
    void fifosAreNotReadAsFiles() {
        for (const QString& f :
             {QStringLiteral("ujo.ini"), QString::fromLatin1(ujoui::kOptionsFile),
              QString::fromLatin1(ujoui::kWindowPlaceFile)}) {
            QCOMPARE(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
        }
        QDir().mkpath(QFileInfo(ujoui::SavedGamePath()).absolutePath());
        QCOMPARE(::mkfifo(QFile::encodeName(ujoui::SavedGamePath()).constData(), 0600), 0);
        BoxAnswerer ok(true);
        auto w = FromFiles();
        QVERIFY(w);
        QCOMPARE(w->game().PlayerName(1), std::string("Doris"));
        QTRY_COMPARE(ok.texts.size(), 1);
        QVERIFY(ok.texts[0].contains(QStringLiteral("not a regular file")));
        QVERIFY(!QFileInfo::exists(ujoui::SavedGamePath()));
        w.reset();
        for (const char* f : {"ujo.ini", ujoui::kOptionsFile, ujoui::kWindowPlaceFile}) {
            QFile::remove(QString::fromLatin1(f));
        }
    }

    // The program itself: a termination signal closes it as Exit does, keeping the game.
    void terminationClosesAsExitDoes() {
        KeepAGame();
        QProcess p;
        Start(p);
        QVERIFY(WaitFor([] { return QFileInfo::exists(ujoui::RestoreMarkerPath()); }, 20000));
        QTest::qWait(300);
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo::exists(ujoui::SavedGamePath()));
        QVERIFY(Loaded(ujoui::SavedGamePath()));
        QVERIFY(QFileInfo::exists(QStringLiteral("ujo.ini")));
        QVERIFY(!QFileInfo::exists(ujoui::RestoreMarkerPath()));  // a clean end
    }

    // Killed while bringing the game back (or before showing it): a kill, a lost desktop or a
    // crash of that one start is no reason to give up the game, which the next start brings back.
    void aStartThatDiedWhileRestoringTriesAgain() {
        KeepAGame();
        const QByteArray kept = ReadAll(ujoui::SavedGamePath());
        QProcess p;
        Start(p);
        QVERIFY(WaitFor([] { return QFileInfo::exists(ujoui::RestoreMarkerPath()); }, 20000));
        p.kill();
        QVERIFY(p.waitForFinished(20000));
        BoxAnswerer ok(true);
        auto w = FromFiles();
        QVERIFY(w && w->KeepsFiles());  // the dead copy's lock is stale
        QVERIFY(ujo::save::GameInProgress(w->game()));
        QTRY_VERIFY(!QFileInfo::exists(ujoui::RestoreMarkerPath()));  // taken up once shown
        QCOMPARE(ReadAll(ujoui::SavedGamePath()), kept);
        QVERIFY(!QFileInfo::exists(ujoui::SavedGamePath() + QStringLiteral(".bad")));
        QVERIFY(ok.texts.isEmpty());
    }

    // A game that stopped two starts in a row is set aside, under a name of its own beside the
    // one set aside before, and the player reads that name.
    void aSaveThatStopsTwoStartsIsSetAsideUnderANewName() {
        KeepAGame();
        const QByteArray kept = ReadAll(ujoui::SavedGamePath());
        const QString older = ujoui::SavedGamePath() + QStringLiteral(".bad");
        WriteAll(older, "an older one");
        WriteAll(ujoui::RestoreMarkerPath(), "2\n");
        BoxAnswerer ok(true);
        auto w = FromFiles();
        QVERIFY(w);
        QTRY_COMPARE(ok.texts.size(), 1);
        const QString aside = ujoui::SavedGamePath() + QStringLiteral(".2.bad");
        QVERIFY2(
            ok.texts[0].contains(QStringLiteral("not brought back")) && ok.texts[0].contains(aside),
            qPrintable(ok.texts[0]));
        QCOMPARE(int(w->game().GameState), 0);
        QCOMPARE(ReadAll(older), QByteArray("an older one"));
        QCOMPARE(ReadAll(aside), kept);
        QVERIFY(!QFileInfo::exists(ujoui::SavedGamePath()));
        QVERIFY(!QFileInfo::exists(ujoui::RestoreMarkerPath()));
        QFile::remove(aside);
    }

    // Something other than a file where the marker goes tells nothing about the last start.
    void aMarkerThatIsNoFileIsNoReasonToSetTheSaveAside_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"empty folder", "folder with a file", "dangling link", "fifo"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void aMarkerThatIsNoFileIsNoReasonToSetTheSaveAside() {
        QFETCH(QString, kind);
        KeepAGame();
        const QString marker = ujoui::RestoreMarkerPath();
        const QByteArray name = QFile::encodeName(marker);
        if (kind.contains(QStringLiteral("folder"))) {
            QVERIFY(QDir().mkpath(marker));
            if (kind.contains(QStringLiteral("file"))) WriteAll(marker + QStringLiteral("/x"), "x");
        } else if (kind == QStringLiteral("dangling link")) {
            QCOMPARE(::symlink("nowhere", name.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        }
        for (int start = 0; start < 2; ++start) {
            BoxAnswerer ok(true);
            auto w = FromFiles();
            QVERIFY(w && w->KeepsFiles());
            QVERIFY(ujo::save::GameInProgress(w->game()));
            QTest::qWait(100);
            QVERIFY2(ok.texts.isEmpty(), qPrintable(ok.texts.join(QLatin1Char(' '))));
            QVERIFY(!QFileInfo::exists(ujoui::SavedGamePath() + QStringLiteral(".bad")));
            w->close();
        }
        QDir(marker).removeRecursively();
        QFile::remove(marker);
    }

  private:
    void KeepAGame() {
        auto w = FromFiles();
        NewGame(*w, "new4PG");
        w->close();
        QVERIFY(QFileInfo::exists(ujoui::SavedGamePath()));
    }
    void Start(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(UJO_PROGRAM), {});
        QVERIFY(p.waitForStarted(10000));
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(RobustTest)
#include "robust_test.moc"
