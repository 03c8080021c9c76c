// Writes PNG screenshots of the real board window and its side windows into a folder:
// ujo-screenshots <folder>, or only the window maximised during an auction with
// ujo-screenshots <folder> maximized <name.png>, or the focus on Draw with ujo-screenshots
// <folder> focus <name.png>. Run it on the offscreen platform
// (QT_QPA_PLATFORM=offscreen, with a configuration file for the virtual screen's size).
// The read-me window shows the project's data/readme.txt.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "ai/computer_turn.h"
#include "ai/decision.h"
#include "ai/review.h"
#include "ai/take_back.h"
#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "ui/analysis_window.h"
#include "ui/aux_windows.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/kept_game.h"
#include "ui/readme_window.h"
#include "ui/review_window.h"
#include "ui/save_file.h"
#include "ui/statistics_window.h"

namespace {

using ujoui::BoardWindow;
constexpr std::uint64_t kSeed = 20240611;

QString g_folder;

void Save(const QImage& image, const char* name) {
    const QString path = g_folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
}

std::unique_ptr<BoardWindow> NewWindow() {
    auto w = std::make_unique<BoardWindow>();
    w->StartUp(nullptr, kSeed);
    w->move(0, 0);
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.get());
    return w;
}

void Press(BoardWindow& w, const char* key) {
    QTest::keyClick(&w, key[1] == '3' ? Qt::Key_F3 : key[1] == '4' ? Qt::Key_F4 : Qt::Key_F5);
}

// Lets the automatic player take seat 1 until the position asked for; the window then shows it.
// Games that end first are followed by new ones of the same size, up to a limit.
bool PlayUntil(BoardWindow& w, const std::function<bool(const ujo::Game&)>& stop, int minSteps = 0,
               int games = 40) {
    ujo::Game& g = w.game();
    for (int game = 0; game < games; ++game) {
        for (int step = 0; step < 4000; ++step) {
            if (step >= minSteps && stop(g)) {
                w.Sync();
                return true;
            }
            if (!ujo::AutoplayStep(g)) break;
        }
        g.CurPlayer = 0;  // over: no question before the next game
        ujo::StartGame(g, g.NumPlayers);
    }
    w.Sync();
    return false;
}

// Plays on until the human's turn with at least `tiles` on the block, after `minSteps` steps.
bool PlayToOwnTurn(BoardWindow& w, std::size_t tiles, int minSteps) {
    return PlayUntil(
        w,
        [tiles](const ujo::Game& g) {
            return g.GameState == ujo::state::Turn && g.Block.size() >= tiles;
        },
        minSteps);
}

// The board with a side window laid over it where the desktop would show it, with a plain
// title bar so that the picture reads as two windows.
QImage Composite(BoardWindow& w, QWidget& dialog) {
    QImage image = w.grab().toImage();
    const QImage inner = dialog.grab().toImage();
    const int bar = 24;
    const QPoint at = dialog.pos() - w.pos() + QPoint(0, -bar / 2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect frame(at.x() - 1, at.y() - bar, inner.width() + 2, inner.height() + bar + 1);
    for (int i = 1; i <= 6; ++i) {
        p.fillRect(frame.adjusted(-i + 3, -i + 3, i + 3, i + 3), QColor(0, 0, 0, 10));
    }
    p.fillRect(frame, QColor(58, 48, 40));
    p.drawImage(at, inner);
    p.setPen(QColor(245, 235, 220));
    p.setFont(ujoui::BoardFont(13, true));
    p.drawText(QRect(frame.left() + 8, frame.top(), frame.width() - 16, bar),
               Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    return image;
}

// Twenty games of the automatic player in seat 1, one a day, of every player count, some in Easy
// Mode and some with a decision taken back, each reviewed as the window reviews it: the
// statistics a player has after twenty games.
ujo::save::Statistics TwentyGames(const ujo::ReviewSettings& review) {
    ujo::save::Statistics stats;
    for (int i = 0; i < 20; ++i) {
        ujo::HeadlessGame headless(kSeed + static_cast<std::uint64_t>(i));
        ujo::Game& g = headless.g;
        if (i % 4 == 1) ujo::MenuClick(g, "EasyMode");
        ujo::StartGame(g, 3 + i % 3);
        for (int step = 0; step < 4000 && g.GameState != ujo::state::GameOver; ++step) {
            if (i % 7 == 3 && step == 30 && g.board.menu.TakeBack.enabled) ujo::TakeBack(g);
            if (!ujo::AutoplayStep(g)) break;
        }
        ujo::save::GameStat game = ujo::save::StatOfGame(g, 1'796'000'000 + 86'400LL * i,
                                                         "game-" + std::to_string(i) + ".json");
        const ujo::Review r = ujo::ReviewGame(g, g.log, review);
        if (r.problem.empty()) game.lost = r.totalLost;
        ujo::save::PutGame(stats, game);
    }
    return stats;
}

// An auction with a high bid on a block of four tiles or more: the human is about to bid.
// The window with a menu of its menu bar open at one of its items, the menu drawn over the board
// where it stands (an open menu is a window of its own, which a grab of the board leaves out).
QImage WithMenuOpen(BoardWindow& w, const char* menuName, const char* item) {
    QMenu* menu = w.menuBar()->findChild<QMenu*>(QString::fromLatin1(menuName));
    const QRect title = w.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(w.menuBar()->mapToGlobal(title.bottomLeft()));
    menu->setActiveAction(w.Action(QString::fromLatin1(item)));
    QTest::qWait(50);
    QImage image = w.grab().toImage();
    QPainter p(&image);
    p.drawImage(menu->pos() - w.mapToGlobal(QPoint(0, 0)), menu->grab().toImage());
    p.end();
    menu->hide();
    return image;
}

bool AuctionWithHighBid(const ujo::Game& g) {
    return g.GameState == ujo::state::Auction && ujo::HighBid(g) > 0 && g.Block.size() >= 4;
}

// Before the first game: background, status line and menu only.
void ShotStart() {
    auto w = NewWindow();
    Save(w->grab().toImage(), "01-start.png");
}

// A three-player game in play.
void ShotThreePlayers() {
    auto w = NewWindow();
    Press(*w, "F3");
    PlayToOwnTurn(*w, 3, 60);
    Save(w->grab().toImage(), "02-three-players.png");
}

// A five-player game in play, with the background tiles shown.
void ShotFivePlayers() {
    auto w = NewWindow();
    w->Action(QStringLiteral("ShowShadow"))->trigger();
    Press(*w, "F5");
    PlayToOwnTurn(*w, 4, 80);
    Save(w->grab().toImage(), "03-five-players.png");
}

// An auction with a high bid: the human is about to bid.
void ShotAuction() {
    auto w = NewWindow();
    Press(*w, "F4");
    PlayUntil(*w, AuctionWithHighBid, 40);
    Save(w->grab().toImage(), "04-auction.png");
}

// The discard step after winning an Unrest or an Earthquake.
void ShotDiscard() {
    auto w = NewWindow();
    Press(*w, "F3");
    ujo::Game& g = w->game();
    if (PlayUntil(
            *w, [](const ujo::Game& game) { return game.GameState == ujo::state::Discard; }, 0,
            200)) {
        // One tile already picked, so that the step shows a discard on the block.
        for (int t = 1; t <= 18 && g.DiscardList(0) == 0; ++t) {
            const bool owed =
                (t >= 5 && t <= 9 && g.DiscardsOwed(1) > 0) || (t >= 11 && g.DiscardsOwed(2) > 0);
            if (owed && g.Tiles(t, 1) > 0) {
                QTest::mouseDClick(w->Control(QStringLiteral("tile"), t), Qt::LeftButton);
            }
        }
        Save(w->grab().toImage(), "05-discard.png");
    } else {
        std::fprintf(stderr, "no discard step came up\n");
    }
}

// The end of the game with the Game History window.
void ShotGameOverHistory() {
    auto w = NewWindow();
    Press(*w, "F3");
    PlayUntil(*w, [](const ujo::Game& g) { return g.GameState == ujo::state::GameOver; });
    QTest::mouseClick(w->Control(QStringLiteral("continue")), Qt::LeftButton);
    QTest::qWait(20);
    Save(Composite(*w, *w->historyWindow()), "06-game-over-history.png");
}

// The composition and About windows over the board.
void ShotCompositionAndAbout() {
    auto w = NewWindow();
    Press(*w, "F3");
    PlayToOwnTurn(*w, 2, 30);
    w->Action(QStringLiteral("ShowComposition"))->trigger();
    QTest::qWait(20);
    Save(w->compositionWindow()->grab().toImage(), "07-composition.png");
    Save(Composite(*w, *w->compositionWindow()), "07-composition-over-board.png");
    w->compositionWindow()->close();
    w->Action(QStringLiteral("mnuAbout"))->trigger();
    QTest::qWait(20);
    Save(w->aboutWindow()->grab().toImage(), "08-about.png");
    Save(Composite(*w, *w->aboutWindow()), "08-about-over-board.png");
}

// How to play, in the game's own window, found by its search.
void ShotReadme() {
    auto w = NewWindow();
    w->readmePath = QStringLiteral(UJO_README_FILE);
    QTest::keyClick(w.get(), Qt::Key_F1);
    ujoui::ReadmeWindow* readme = w->readmeWindow();
    if (readme && readme->isVisible()) {
        readme->resize(720, 560);
        readme->move(w->pos() + QPoint(75, 60));
        readme->searchField()->setText(QStringLiteral("Pharaoh"));
        readme->findNext(QStringLiteral("Pharaoh"));
        QTest::qWait(20);
        Save(readme->grab().toImage(), "11-readme.png");
    } else {
        std::fprintf(stderr, "the read-me window did not open\n");
    }
}

// Analyse Position during an auction with three choices or more, its figures settled.
void ShotAnalysis() {
    auto w = NewWindow();
    Press(*w, "F4");
    PlayUntil(
        *w,
        [](const ujo::Game& g) {
            return AuctionWithHighBid(g) && ujo::HumanDecisions(g).size() >= 3;
        },
        40);
    w->Action(QStringLiteral("AnalysePosition"))->trigger();
    while (w->Analysing()) QTest::qWait(50);
    QTest::qWait(20);
    Save(Composite(*w, *w->analysisWindow()), "13-analysis.png");
}

// Review Game after a five-player game, its costliest decision chosen. A smaller budget
// than the game's own keeps the target quick; the window is the same.
void ShotReview() {
    auto w = NewWindow();
    w->reviewSettings.rollouts = 12;
    Press(*w, "F5");
    PlayUntil(*w, [](const ujo::Game& g) { return g.GameState == ujo::state::GameOver; });
    w->Action(QStringLiteral("ReviewGame"))->trigger();
    ujoui::ReviewWindow* review = w->reviewWindow();
    while (review->Running()) QTest::qWait(50);
    if (review->itemOf(0)) review->rows()->setCurrentItem(review->itemOf(0));
    QTest::qWait(20);
    Save(review->grab().toImage(), "14-review.png");
}

// The Options menu open at the choice of difficulty.
void ShotDifficulty() {
    auto w = NewWindow();
    Press(*w, "F3");
    Save(WithMenuOpen(*w, "overOptions", "Normal"), "17-difficulty.png");
}

// Take Back: a four-player game two decisions back, the Game menu open on Redo.
void ShotTakeBack() {
    auto w = NewWindow();
    Press(*w, "F4");
    PlayToOwnTurn(*w, 3, 60);
    w->Action(QStringLiteral("TakeBack"))->trigger();
    w->Action(QStringLiteral("TakeBack"))->trigger();
    Save(WithMenuOpen(*w, "menuGame", "Redo"), "18-take-back.png");
}

// Statistics after twenty games, with the chart.
void ShotStatistics() {
    const QString path = ujoui::StatisticsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto w = NewWindow();
    ujo::ReviewSettings review = w->statisticsReview;
    review.threads = 2;
    ujoui::ReplaceFile(QFile::encodeName(path).toStdString(),
                       ujo::save::StatisticsText(TwentyGames(review)));
    w->Action(QStringLiteral("Statistics"))->trigger();
    ujoui::StatisticsWindow* s = w->statisticsWindow();
    QTest::qWait(20);
    Save(s->grab().toImage(), "19-statistics.png");
}

// The window at its smallest, during a game.
void ShotMinimumSize() {
    auto w = NewWindow();
    Press(*w, "F4");
    PlayUntil(*w, AuctionWithHighBid, 40);
    w->resize(1, 1);
    while (w->Resizing()) QTest::qWait(20);
    QTest::qWait(20);
    Save(w->grab().toImage(), "12-minimum-size.png");
}

}  // namespace

int main(int argc, char** argv) {
    // The windows keep and drop games in the data folder as a player's do: a folder of their
    // own, so that the developer's saved game and kept games stay as they are.
    QTemporaryDir data;
    if (data.isValid()) qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);

    if (argc > 3 && QByteArray(argv[2]) == "focus") {
        // The keyboard's focus on Draw, reached with Tab, at the screen's own scale.
        auto w = NewWindow();
        Press(*w, "F3");
        PlayToOwnTurn(*w, 2, 30);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(),
                        Qt::Key_Tab);
        QTest::qWait(20);
        Save(w->grab().toImage(), argv[3]);
        return 0;
    }
    if (argc > 3 && QByteArray(argv[2]) == "maximized") {
        // The window as a player who maximises it sees it: the whole screen at the screen's
        // own scale, the board letterboxed. The picture has the screen's device pixels.
        auto w = std::make_unique<BoardWindow>();
        w->StartUp(nullptr, kSeed);
        w->showMaximized();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get());
        Press(*w, "F4");
        PlayUntil(*w, AuctionWithHighBid, 40);
        while (w->Resizing()) QTest::qWait(20);  // the pictures drawn for the final size
        QTest::qWait(20);
        const QPixmap shot = w->grab();
        std::printf("window %dx%d, board scale %.3f, %dx%d device pixels\n", w->width(),
                    w->height(), w->BoardScale(), shot.width(), shot.height());
        Save(shot.toImage(), argv[3]);
        return 0;
    }

    ShotStart();
    ShotThreePlayers();
    ShotFivePlayers();
    ShotAuction();
    ShotDiscard();
    ShotGameOverHistory();
    ShotCompositionAndAbout();
    ShotReadme();
    ShotAnalysis();
    ShotReview();
    ShotDifficulty();
    ShotTakeBack();
    ShotStatistics();
    ShotMinimumSize();
    return 0;
}
