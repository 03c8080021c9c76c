// A game whose program is killed outright (SIGKILL: no close, no handler, nothing written at the
// end) comes back at the last action the player completed, since the game is saved after every
// action; a start killed at any of its moments never sets a good save aside. Each case plays in a
// child process of this program, through the real window, kills the child and opens the window
// again on the same folders.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "game/rules.h"
#include "save/game_save.h"
#include "ui/board_window.h"
#include "ui/kept_game.h"
#include "ui/tests/window_tests.h"
#include "ui/tools/drive.h"

using ujoui::BoardWindow;
using namespace ujoui::testing;

namespace {

const char* const kChildFlag = "--play-then-wait";
const char* const kStartFlag = "--start-then-wait";
const char* const kExpectedFile = "expected.json";
constexpr std::uint64_t kSeed = 4711;

// The child: opens the window on the folders it was started in, starts a seeded four-player
// game and makes `actions` human actions on it with the mouse, then says "ready" and waits to be
// killed. Beside the program's own files it leaves the game it played, as a save text.
int PlayThenWait(int actions) {
    BoardWindow w;
    if (!w.StartUpFromFiles()) return 2;
    w.show();
    w.game().Rnd.Seed(kSeed);
    w.Action(QStringLiteral("new4PG"))->trigger();
    w.WaitWhileThinking();
    for (int i = 0; i < actions; ++i) {
        if (!ujoui::DriveStep(w)) return 3;
    }
    if (!ujo::save::GameInProgress(w.game())) return 4;
    // The save of the last action is made on the writer's thread. A kill while it is in flight
    // would lose that one action (the file is replaced whole, so the one before stays); the
    // case is about the actions whose saves were done, so it waits for the writer to be idle.
    w.FlushFiles();
    QFile expected(QString::fromLatin1(kExpectedFile));
    if (!expected.open(QIODevice::WriteOnly)) return 5;
    expected.write(QByteArray::fromStdString(ujo::save::SaveGameText(w.game())));
    expected.close();
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

[[noreturn]] void WaitToBeKilled() {
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) ::pause();
}

// The child of a start: opens the window on the folders it was started in and waits to be killed
// at `moment` of the start, or after its first action (leaving the game it played, as above).
int StartThenWait(const std::string& moment) {
    BoardWindow w;
    w.startMoment = [moment](const char* now) {
        if (moment == now) WaitToBeKilled();
    };
    if (!w.StartUpFromFiles()) return 2;
    w.show();
    if (moment != "first action") return QApplication::exec();
    if (!QTest::qWaitFor([] { return !QFileInfo::exists(ujoui::RestoreMarkerPath()); }, 20000))
        return 3;
    if (!ujoui::DriveStep(w)) return 4;
    w.FlushFiles();
    QFile expected(QString::fromLatin1(kExpectedFile));
    if (!expected.open(QIODevice::WriteOnly)) return 5;
    expected.write(QByteArray::fromStdString(ujo::save::SaveGameText(w.game())));
    expected.close();
    WaitToBeKilled();
}

// Runs this program as a child with args until it says "ready", and kills it.
bool KillChildWhenReady(const QString& folder, const QStringList& args) {
    QProcess child;  // inherits the folders set
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted(10000)) return false;
    QByteArray said;
    while (!said.contains("ready\n") && child.waitForReadyRead(60000))
        said += child.readAllStandardOutput();
    if (!said.contains("ready\n")) {
        qWarning("the child ended with %d", child.exitCode());
        return false;
    }
    if (::kill(static_cast<pid_t>(child.processId()), SIGKILL) != 0) return false;
    return child.waitForFinished(20000) && child.exitStatus() == QProcess::CrashExit;
}

// The game a save text holds, loaded the way a start loads it.
std::optional<ujo::Game> Loaded(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    ujo::Game g;
    ujo::StartUp(g, nullptr, 1);
    if (ujo::save::LoadGameText(g, std::string_view(bytes.constData(), bytes.size())))
        return std::nullopt;
    return g;
}

}  // namespace

class KillTest : public QObject {
    Q_OBJECT

  private slots:
    void aKilledGameResumesAtItsLastAction_data() {
        QTest::addColumn<int>("actions");
        QTest::newRow("just started") << 0;
        QTest::newRow("after 1 action") << 1;
        QTest::newRow("after 12 actions") << 12;
        QTest::newRow("after 60 actions") << 60;
    }
    void aKilledGameResumesAtItsLastAction() {
        QFETCH(int, actions);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));

        QProcess child;  // inherits the folders just set
        child.setWorkingDirectory(dir.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildFlag), QString::number(actions)});
        QVERIFY(child.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("ready\n") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("ready\n"),
                 qPrintable(QStringLiteral("the child ended with %1").arg(child.exitCode())));
        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const std::optional<ujo::Game> played = Loaded(QString::fromLatin1(kExpectedFile));
        QVERIFY(played);
        QVERIFY(played->log.valid);
        BoardWindow w;
        QVERIFY(w.StartUpFromFiles());  // the killed copy's lock is stale
        QVERIFY(w.KeepsFiles());
        const ujo::Game& g = w.game();
        QVERIFY(ujo::save::GameInProgress(g));
        QCOMPARE(g.log.entries.size(), played->log.entries.size());
        QVERIFY(g.log.entries == played->log.entries);
        QVERIFY(g.board == played->board);
        QCOMPARE(g.Rnd.State(), played->Rnd.State());
        QCOMPARE(g.History, played->History);
        QCOMPARE(g.Score, played->Score);
        // And it plays on from there.
        w.show();
        QVERIFY(ujoui::DriveStep(w));
        w.close();
    }

    // A start killed before it brings the game back, in the middle of bringing it back, once
    // the board is shown, or after the first action: the next start has the game, nothing set
    // aside.
    void aKilledStartNeverSetsAGoodSaveAside_data() {
        QTest::addColumn<QString>("moment");
        for (const char* m : {"before restore", "restoring", "shown", "first action"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void aKilledStartNeverSetsAGoodSaveAside() {
        QFETCH(QString, moment);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
        QVERIFY(KillChildWhenReady(dir.path(), {QString::fromLatin1(kChildFlag), "12"}));
        QVERIFY(KillChildWhenReady(dir.path(), {QString::fromLatin1(kStartFlag), moment}));

        const std::optional<ujo::Game> played = Loaded(QString::fromLatin1(kExpectedFile));
        QVERIFY(played);
        BoardWindow w;
        QVERIFY(w.StartUpFromFiles());
        QVERIFY(w.KeepsFiles());
        const QStringList aside = QDir(QFileInfo(ujoui::SavedGamePath()).absolutePath())
                                      .entryList({QStringLiteral("*.bad")}, QDir::Files);
        QVERIFY2(aside.isEmpty(), qPrintable(aside.join(QLatin1Char(' '))));
        const ujo::Game& g = w.game();
        QVERIFY(ujo::save::GameInProgress(g));
        QVERIFY(g.log.entries == played->log.entries);
        QVERIFY(g.board == played->board);
        QCOMPARE(g.Rnd.State(), played->Rnd.State());
        w.show();
        QTRY_VERIFY(!QFileInfo::exists(ujoui::RestoreMarkerPath()));
        w.close();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return PlayThenWait(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], kStartFlag) == 0) return StartThenWait(argv[2]);
    KillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "kill_test.moc"
