// Take Back, Redo and the statistics in the real window on the offscreen platform: the keys and
// the menu, what the game comes back to, when the items are off, the files behind them, and the
// Statistics window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ai/computer_players.h"
#include "ai/game_log.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "save/statistics.h"
#include "tools/common/headless_game.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/kept_game.h"
#include "ui/statistics_window.h"
#include "ui/tests/window_tests.h"
#include "ui/tools/drive.h"

using ujoui::BoardWindow;
using namespace ujoui::testing;

namespace {

// A window whose clock stands still, so that two plays of the same decisions write the same
// status history.
class StillClockWindow : public BoardWindow {
  public:
    std::string TimeText() override { return "12:00:00"; }
    std::string DateText() override { return "1/2/2027"; }
};

std::unique_ptr<BoardWindow> NewWindow() {
    auto w = std::make_unique<StillClockWindow>();
    w->StartUp(nullptr, 11);
    w->statisticsReview.rollouts = 2;
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window did not become active");
    return w;
}

void Key(BoardWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the window did not become active");
    QTest::keyClick(&w, key, mods);
}

void TakeBackKey(BoardWindow& w) {
    Key(w, Qt::Key_Z, Qt::ControlModifier);
}
void RedoKey(BoardWindow& w) {
    Key(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

bool WaitsForDecision(const ujo::Game& g) {
    using namespace ujo::state;
    return g.GameState == Turn || g.GameState == Auction || g.GameState == Discard ||
           g.GameState == AfterGod;
}

std::size_t HumanCount(const ujo::Game& g) {
    return ujo::HumanDecisionIndices(g.log).size();
}

// The record, the board and the log as the files write them, without the count of decisions
// taken back, which is meant to differ.
std::string RecordText(const ujo::Game& g) {
    ujo::GameLog log = g.log;
    log.takenBack = 0;
    return ujo::save::RecordJson(g).dump() + ujo::save::BoardJson(g.board).dump() +
           ujo::save::GameLogJson(log).dump();
}

// Plays the human's side with the mouse until he has made n decisions and the game waits for
// his next.
void DriveTo(BoardWindow& w, std::size_t n) {
    for (int step = 0; step < 3000; ++step) {
        if (HumanCount(w.game()) >= n && WaitsForDecision(w.game())) return;
        if (!ujoui::DriveStep(w)) return;
    }
}

QString Cell(QTableWidget* t, int row, int col) {
    QTableWidgetItem* item = t->item(row, col);
    return item ? item->text() : QString();
}

}  // namespace

class TakeBackTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        UseFolder(dir_);
    }
    void init() {
        QFile::remove(ujoui::SavedGamePath());
        QFile::remove(ujoui::StatisticsPath());
        QFile::remove(ujoui::StatisticsPath() + QStringLiteral(".bad"));
    }

    void takeBackThenTheSameDecisionsGiveTheSameRecord() {
        auto w = NewWindow();
        ujo::Game& g = w->game();
        QVERIFY(!w->Action(QStringLiteral("TakeBack"))->isEnabled());  // no game yet
        Key(*w, Qt::Key_F5);
        DriveTo(*w, 24);
        QCOMPARE(HumanCount(g), std::size_t(24));
        const std::string before = RecordText(g);
        QVERIFY(w->Action(QStringLiteral("TakeBack"))->isEnabled());
        QVERIFY(!w->Action(QStringLiteral("Redo"))->isEnabled());

        TakeBackKey(*w);
        TakeBackKey(*w);
        QCOMPARE(HumanCount(g), std::size_t(22));
        QCOMPARE(g.log.takenBack, 2);
        QVERIFY(WaitsForDecision(g));
        QVERIFY(w->Action(QStringLiteral("Redo"))->isEnabled());
        // The game on the board is the one taken back to, and so is the game kept on the disk.
        QCOMPARE(qobject_cast<ujoui::ControlWidget*>(w->Control(QStringLiteral("status")))
                     ->caption()
                     .toStdString(),
                 g.board.status.caption);
        w->FlushFiles();
        QFile saved(ujoui::SavedGamePath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        ujo::HeadlessGame loadedHeadless(1);
        ujo::Game& loaded = loadedHeadless.g;
        QVERIFY(!ujo::save::LoadSavedGame(loaded, std::string_view(bytes.data(), bytes.size())));
        QCOMPARE(HumanCount(loaded), std::size_t(22));
        QCOMPARE(loaded.log.takenBack, 2);

        // Redo twice: the game as it stood.
        RedoKey(*w);
        QCOMPARE(HumanCount(g), std::size_t(23));
        RedoKey(*w);
        QVERIFY(RecordText(g) == before);
        QVERIFY(!w->Action(QStringLiteral("Redo"))->isEnabled());

        // Back again, and the same decisions made again with the mouse.
        TakeBackKey(*w);
        TakeBackKey(*w);
        QCOMPARE(g.log.takenBack, 4);
        ujoui::DriveStep(*w);
        QVERIFY(!w->Action(QStringLiteral("Redo"))->isEnabled());  // a decision of his own
        DriveTo(*w, 24);
        QVERIFY(RecordText(g) == before);
        QCOMPARE(g.log.takenBack, 4);
    }

    void takeBackGoesBackToTheFirstDecisionThroughTheMenu() {
        auto w = NewWindow();
        ujo::Game& g = w->game();
        Key(*w, Qt::Key_F3);
        DriveTo(*w, 3);
        const std::size_t first = ujo::HumanDecisionIndices(g.log).front();
        for (int k = 0; k < 3; ++k) w->Action(QStringLiteral("TakeBack"))->trigger();
        QCOMPARE(g.log.entries.size(), first);
        QVERIFY(!w->Action(QStringLiteral("TakeBack"))->isEnabled());
        // Focus on no turn button: a Space now commits nothing.
        QWidget* focus = QApplication::focusWidget();
        for (const char* button : {"button1", "button2", "confirm", "continue"})
            QVERIFY(focus != w->Control(QString::fromLatin1(button)));
    }

    void takeBackIsOffWhileTheComputerPlayersThink() {
        auto w = NewWindow();
        ujo::Game& g = w->game();
        w->expertSettings().rollouts = 4;  // a quick search: only that it runs matters here
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        QVERIFY(g.expertOpponents);
        Key(*w, Qt::Key_F4);
        w->WaitWhileThinking();
        DriveTo(*w, 2);
        QVERIFY(w->Action(QStringLiteral("TakeBack"))->isEnabled());
        // A decision that hands the game to the computer players, clicked without waiting.
        const std::size_t decisions = HumanCount(g);
        bool sawThinking = false;
        for (int step = 0; step < 200 && !sawThinking; ++step) {
            if (g.GameState == ujo::state::Turn && g.board.button1.enabled) {
                QTest::mouseClick(w->Control(QStringLiteral("button1")), Qt::LeftButton);
                if (g.GameState == ujo::state::ConfirmTurn)
                    QTest::mouseClick(w->Control(QStringLiteral("confirm")), Qt::LeftButton);
                sawThinking = w->Thinking();
                if (sawThinking) {
                    QVERIFY(!w->Action(QStringLiteral("TakeBack"))->isEnabled());
                    QVERIFY(!w->Action(QStringLiteral("Redo"))->isEnabled());
                    w->Action(QStringLiteral("TakeBack"))->setEnabled(true);  // even if offered
                    w->Action(QStringLiteral("TakeBack"))->trigger();
                }
                w->WaitWhileThinking();
            } else if (!ujoui::DriveStep(*w)) {
                break;
            }
        }
        QVERIFY(sawThinking);
        QCOMPARE(g.log.takenBack, 0);
        QVERIFY(HumanCount(g) > decisions);
        QVERIFY(w->Action(QStringLiteral("TakeBack"))->isEnabled());
    }

    void aFinishedGameIsCountedAndShown() {
        auto w = NewWindow();
        ujo::Game& g = w->game();
        Key(*w, Qt::Key_F3);
        DriveTo(*w, 4);
        TakeBackKey(*w);  // this game is counted apart
        DriveTo(*w, 100000);
        QCOMPARE(int(g.GameState), int(ujo::state::GameOver));
        QTRY_VERIFY_WITH_TIMEOUT(!w->ReviewingForStatistics(), 60000);
        w->FlushFiles();
        QFile file(ujoui::StatisticsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const auto read = ujo::save::ReadStatistics(std::string_view(text.data(), text.size()));
        QCOMPARE(read.index(), std::size_t(0));
        const auto& games = std::get<ujo::save::Statistics>(read).games;
        QCOMPARE(games.size(), std::size_t(1));
        QCOMPARE(games[0].players, 3);
        QCOMPARE(games[0].takenBack, 1);
        QCOMPARE(games[0].score, int(g.Score(1)));
        QVERIFY(games[0].lost.has_value());  // the review ran in the background

        // A second game, without taking back: the table shows it, the first apart.
        Key(*w, Qt::Key_F4);
        DriveTo(*w, 100000);
        w->Action(QStringLiteral("Statistics"))->trigger();
        ujoui::StatisticsWindow* s = w->statisticsWindow();
        QVERIFY(s && s->isVisible());
        QTableWidget* t = s->table();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("4"));
        QCOMPARE(Cell(t, 0, 1), QStringLiteral("Normal"));
        QCOMPARE(Cell(t, 0, 2), QStringLiteral("1"));
        QCOMPARE(Cell(t, 0, 6), QString::number(g.Score(1)));
        QCOMPARE(Cell(t, 1, 0), QStringLiteral("All"));
        QVERIFY(s->findChild<QLabel*>(QStringLiteral("apart"))
                    ->text()
                    .contains(QStringLiteral("1 played")));
        QVERIFY(!s->chart()->grab().isNull());

        // Reset asks first: Cancel keeps the games, OK forgets them.
        {
            BoxAnswerer cancel(false);
            QTest::mouseClick(s->resetButton(), Qt::LeftButton);
            QCOMPARE(cancel.texts.size(), 1);
        }
        QCOMPARE(s->table()->rowCount(), 2);
        QCOMPARE(Cell(s->table(), 0, 2), QStringLiteral("1"));
        {
            BoxAnswerer ok(true);
            QTest::mouseClick(s->resetButton(), Qt::LeftButton);
            QCOMPARE(ok.texts.size(), 1);
        }
        QCOMPARE(Cell(s->table(), 0, 2), QStringLiteral("0"));
        QCOMPARE(s->table()->rowCount(), 1);
        QVERIFY(!s->resetButton()->isEnabled());

        // A game finished while the window is open is counted there at once.
        Key(*w, Qt::Key_F5);
        DriveTo(*w, 100000);
        QCOMPARE(Cell(s->table(), 0, 0), QStringLiteral("5"));
        QCOMPARE(Cell(s->table(), 0, 2), QStringLiteral("1"));
    }

    void aDamagedStatisticsFileCostsNoGame() {
        QDir().mkpath(QFileInfo(ujoui::StatisticsPath()).absolutePath());
        {
            QFile bad(ujoui::StatisticsPath());
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("{\"format\":\"Ujo statistics\",\"version\":1,\"games\":[{\"players\":");
        }
        auto w = NewWindow();
        w->Action(QStringLiteral("Statistics"))->trigger();
        QVERIFY(w->statisticsWindow()->note()->text().contains(QStringLiteral("damaged")));
        QCOMPARE(Cell(w->statisticsWindow()->table(), 0, 2), QStringLiteral("0"));
        w->statisticsWindow()->close();
        Key(*w, Qt::Key_F3);
        DriveTo(*w, 100000);
        QCOMPARE(int(w->game().GameState), int(ujo::state::GameOver));
        w->Action(QStringLiteral("Statistics"))->trigger();
        QVERIFY(QFile::exists(ujoui::StatisticsPath() + QStringLiteral(".bad")));
        QVERIFY(w->statisticsWindow()->note()->text().contains(QStringLiteral("set aside")));
        QCOMPARE(Cell(w->statisticsWindow()->table(), 0, 2), QStringLiteral("1"));
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TakeBackTest)
#include "take_back_test.moc"
