// The analysis of the human's decision and the review of a finished game in the real window:
// the windows open and fill in, the board waits meanwhile, Escape and Cancel stop the search, a
// review row shows its board read only, and each finished game is kept in the data folder.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "ai/computer_turn.h"
#include "ai/game_log.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "ui/analysis_window.h"
#include "ui/board_view.h"
#include "ui/board_window.h"
#include "ui/review_window.h"
#include "ui/tests/window_tests.h"
#include "ui/tools/drive.h"

using ujoui::BoardWindow;
using namespace ujoui::testing;

namespace {

std::unique_ptr<BoardWindow> NewWindow() {
    auto w = std::make_unique<BoardWindow>();
    w->StartUp(nullptr, 11);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the board window did not become active");
    // Small budgets: the figures matter less here than what the windows do with them.
    w->analysisSettings.firstRollouts = 2;
    w->analysisSettings.rollouts = 24;
    w->reviewSettings.rollouts = 2;
    return w;
}

// Plays on with the human's mouse until he has a real choice.
void ToAChoice(BoardWindow& w) {
    for (int i = 0; i < 200 && ujo::HumanDecisions(w.game()).size() < 2; ++i) ujoui::DriveStep(w);
}

// Lets the automatic player finish the game on the window's record; the window sees its end.
void FinishGame(BoardWindow& w) {
    ujo::Game& g = w.game();
    for (int i = 0; i < 20000 && ujo::AutoplayStep(g); ++i) {
    }
    w.Sync();
}

QStringList GamesFiles() {
    return QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ujo/games"))
        .entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

}  // namespace

class AnalysisTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        UseFolder(dir_);
    }

    void analysisFillsInWhileTheBoardWaitsAndFollowsTheGame() {
        auto w = NewWindow();
        QTest::keyClick(w.get(), Qt::Key_F3);
        w->WaitWhileThinking();
        ToAChoice(*w);
        const ujo::Game before = w->game();
        const auto options = ujo::HumanDecisions(before);
        QVERIFY(options.size() >= 2);
        QVERIFY(w->Action(QStringLiteral("AnalysePosition"))->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F6);
        ujoui::AnalysisWindow* a = w->analysisWindow();
        QVERIFY(a && a->isVisible());
        QVERIFY(w->Analysing());
        // The board takes no input meanwhile: a click on a turn button does nothing.
        ujoui::ClickWidget(*w, before.board.button1.visible ? "button1" : "button2");
        QCOMPARE(w->game().GameState, before.GameState);
        QCOMPARE(w->game().log.entries.size(), before.log.entries.size());

        QTRY_VERIFY_WITH_TIMEOUT(!w->Analysing(), 20000);
        const ujo::Analysis& shown = a->analysis();
        QVERIFY(shown.settled);
        QCOMPARE(a->table()->topLevelItemCount(), int(options.size()));
        int stars = 0;
        for (int i = 0; i < a->table()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = a->table()->topLevelItem(i);
            QCOMPARE(item->text(1).toStdString(), shown.options[std::size_t(i)].text);
            if (!item->text(0).isEmpty()) {
                ++stars;
                QCOMPARE(i, shown.best);
            }
        }
        QCOMPARE(stars, 1);
        QCOMPARE(a->progressBar()->value(), a->progressBar()->maximum());
        // The analysis drew nothing from the game's own generator.
        QCOMPARE(w->game().Rnd.State(), before.Rnd.State());

        // The next decision is analysed afresh while the window stays open.
        ujoui::DriveStep(*w);
        ToAChoice(*w);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Analysing(), 20000);
        QCOMPARE(a->table()->topLevelItemCount(), int(ujo::HumanDecisions(w->game()).size()));
        QCOMPARE(a->analysis().options.front().decision, ujo::HumanDecisions(w->game()).front());

        // Escape closes it; later decisions are not analysed.
        a->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a));
        QTest::keyClick(a, Qt::Key_Escape);
        QVERIFY(!a->isVisible());
        ujoui::DriveStep(*w);
        QVERIFY(!w->Analysing());
    }

    void escapeAndClosingStopTheAnalysisAtOnce() {
        auto w = NewWindow();
        w->analysisSettings.rollouts = 1000000;  // would run until the time cap
        w->analysisSettings.timeCapSeconds = 600;
        QTest::keyClick(w.get(), Qt::Key_F4);
        w->WaitWhileThinking();
        ToAChoice(*w);
        w->Action(QStringLiteral("AnalysePosition"))->trigger();
        ujoui::AnalysisWindow* a = w->analysisWindow();
        QVERIFY(w->Analysing());
        QTest::qWait(100);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(a, Qt::Key_Escape);
        QVERIFY(!w->Analysing());
        QVERIFY(!a->isVisible());
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        // The board takes input again.
        const std::size_t decisions = w->game().log.entries.size();
        ujoui::DriveStep(*w);
        QVERIFY(w->game().log.entries.size() > decisions || w->game().GameState != 1);

        // The window closing mid-analysis ends it cleanly.
        ToAChoice(*w);
        w->Action(QStringLiteral("AnalysePosition"))->trigger();
        QVERIFY(w->Analysing());
        w.reset();
    }

    void aFinishedGameIsKeptAndReviewed() {
        const QStringList filesBefore = GamesFiles();
        auto w = NewWindow();
        QTest::keyClick(w.get(), Qt::Key_F3);
        w->WaitWhileThinking();
        QVERIFY(!w->Action(QStringLiteral("ReviewGame"))->isEnabled());
        FinishGame(*w);
        QCOMPARE(w->game().GameState, ujo::state::GameOver);
        QCOMPARE(GamesFiles().size(), filesBefore.size() + 1);
        QVERIFY(w->Action(QStringLiteral("ReviewGame"))->isEnabled());

        w->Action(QStringLiteral("ReviewGame"))->trigger();
        ujoui::ReviewWindow* r = w->reviewWindow();
        QVERIFY(r && r->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!r->Running(), 60000);
        const ujo::Review& review = r->review();
        QVERIFY(review.problem.empty());
        QVERIFY(!review.rows.empty());
        for (int k = 0; k < int(review.rows.size()); ++k) QVERIFY(r->itemOf(k));
        QVERIFY(r->summary()->text().startsWith(QStringLiteral("Decisions that cost you about")));
        QCOMPARE(r->progressBar()->value(), r->progressBar()->maximum());

        // A row shows the board at its decision, as a replay to it has it, and takes no input.
        const int pick = int(review.rows.size()) - 1;
        r->rows()->setCurrentItem(r->itemOf(pick));
        const ujo::ReviewRow& row = review.rows[std::size_t(pick)];
        QCOMPARE(ujo::DecisionOf(w->game().log.entries[row.entry]), row.chosen);
        QCOMPARE(w->game().log.entries[row.entry].seat, std::int8_t(1));
        ujo::HeadlessGame replayHeadless(1);
        ujo::Game& replay = replayHeadless.g;
        QVERIFY(!ujo::ReplayGame(replay, w->game().log, row.entry));
        QVERIFY(r->board()->board() == replay.board);
        QVERIFY(r->board()->testAttribute(Qt::WA_TransparentForMouseEvents));
        for (QAbstractButton* b : r->board()->findChildren<QAbstractButton*>())
            QVERIFY(!b->isEnabled());
        QCOMPARE(r->options()->topLevelItemCount(), int(ujo::HumanDecisions(replay).size()));
        QStringList marks;
        for (int i = 0; i < r->options()->topLevelItemCount(); ++i)
            marks << r->options()->topLevelItem(i)->text(0);
        QVERIFY(marks.join(QLatin1Char(',')).contains(QStringLiteral("Best")));
        QVERIFY(
            marks.join(QLatin1Char(',')).contains(QStringLiteral("yours"), Qt::CaseInsensitive));
    }

    // The caption under the past board names the selected decision and nothing else; the
    // decisions that cost nothing are folded under one line; the summary names the costliest.
    void theReviewCaptionFollowsTheSelectionAndQuietRowsFold() {
        auto w = NewWindow();
        QTest::keyClick(w.get(), Qt::Key_F3);
        w->WaitWhileThinking();
        FinishGame(*w);
        QCOMPARE(w->game().GameState, ujo::state::GameOver);
        w->Action(QStringLiteral("ReviewGame"))->trigger();
        ujoui::ReviewWindow* r = w->reviewWindow();
        QTRY_VERIFY_WITH_TIMEOUT(r && !r->Running(), 60000);
        const ujo::Review& review = r->review();
        QVERIFY(!review.rows.empty());
        const QString choose = r->caption()->text();

        int quiet = 0;
        for (int k = 0; k < int(review.rows.size()); ++k) {
            const bool noLoss = review.rows[std::size_t(k)].lost < 0.05;
            quiet += noLoss ? 1 : 0;
            QTreeWidgetItem* item = r->itemOf(k);
            QVERIFY(item);
            QCOMPARE(item->parent() != nullptr, noLoss);  // folded away, or listed at the top
            if (noLoss) QVERIFY(!item->text(4).contains(QStringLiteral("0.0")));
        }
        QCOMPARE(r->foldedLine() != nullptr, quiet > 0);
        if (quiet > 1)
            QCOMPARE(r->foldedLine()->text(0),
                     QStringLiteral("%1 decisions with no loss").arg(quiet));
        for (int k = 0; k < std::min(3, int(review.rows.size()) - quiet); ++k) {
            const ujo::ReviewRow& row = review.rows[std::size_t(k)];
            QVERIFY2(
                r->summary()->text().contains(QStringLiteral("epoch %1, turn %2: %3")
                                                  .arg(row.epoch)
                                                  .arg(row.turn)
                                                  .arg(QString::fromStdString(row.chosenText))),
                qPrintable(r->summary()->text()));
        }

        const int pick = int(review.rows.size()) - 1;
        r->rows()->setCurrentItem(r->itemOf(pick));
        const QString chosen = QString::fromStdString(review.rows[std::size_t(pick)].chosenText);
        QVERIFY(r->caption()->text().contains(chosen));
        r->rows()->clearSelection();
        QCOMPARE(r->caption()->text(), choose);
        // Closed, and another stored game opened: no row is selected, and the caption says so.
        r->rows()->setCurrentItem(r->itemOf(pick));
        r->reject();
        const QStringList files = GamesFiles();
        QVERIFY(!files.isEmpty());
        w->ReviewGamesFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ujo/games/") +
                           files.front());
        QVERIFY(r->rows()->selectedItems().isEmpty());
        QCOMPARE(r->caption()->text(), choose);
        QTRY_VERIFY_WITH_TIMEOUT(!r->Running(), 60000);
        QCOMPARE(r->caption()->text(), choose);
    }

    void aStoredGameIsReviewedAndTheReviewCancelled() {
        const QStringList files = GamesFiles();
        QVERIFY(!files.isEmpty());  // kept by the test before
        auto w = NewWindow();
        w->reviewSettings.rollouts = 100000;  // far longer than the test waits
        w->ReviewGamesFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ujo/games/") +
                           files.back());
        ujoui::ReviewWindow* r = w->reviewWindow();
        QVERIFY(r && r->Running());
        QTest::qWait(200);
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(r->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!r->Running(), 2000);
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(r->review().cancelled);
        QVERIFY(r->summary()->text().contains(QStringLiteral("cancelled")));
    }

    void aFileThatIsNoGameIsRefused() {
        auto w = NewWindow();
        const QString path = dir_.path() + QStringLiteral("/not-a-game.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"hello\": 1}");
        f.close();
        QString told;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        answer.start(5);
        w->ReviewGamesFile(path);
        QVERIFY(!told.isEmpty());
        QVERIFY(!w->reviewWindow());
    }

    // A finished game that cannot be kept (a file stands where the games folder goes): the
    // player is told, rather than the game silently missing from the kept ones.
    void aGameThatCannotBeKeptIsReported() {
        const QString games = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ujo/games");
        const QString aside = games + QStringLiteral(".aside");
        QDir().rename(games, aside);
        QFile blocker(games);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QStringList told;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                box->accept();
            }
        });
        answer.start(5);
        {
            auto w = NewWindow();
            QTest::keyClick(w.get(), Qt::Key_F3);
            w->WaitWhileThinking();
            FinishGame(*w);
            QCOMPARE(w->game().GameState, ujo::state::GameOver);
            QTRY_VERIFY(!told.filter(QStringLiteral("could not be kept")).isEmpty());
        }
        QFile::remove(games);
        QDir().rename(aside, games);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(AnalysisTest)
#include "analysis_test.moc"
