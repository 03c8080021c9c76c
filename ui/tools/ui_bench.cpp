// Times the board window on the offscreen platform:
//  - start-up: from main() (and from the process start) to the board's first paint;
//  - clicks: from a mouse click that hands the game on (Confirm, Continue), which may run a chain
//    of computer turns, to the window updated and repainted;
//  - the save after every action: what it adds on the board's thread, and what the writer's
//    thread then spends on it;
//  - Expert Opponents: the longest the window waits for a frame while computers think;
//  - Take Back and Redo: from the key to the window updated and repainted, after every decision
//    of a five-player game, the last one at the game's end;
//  - resizing: from a new window size, as dragging the window's edge gives them, to the board
//    laid out and repainted at its new scale.
// QT_QPA_PLATFORM=offscreen ujo-ui-bench [games]
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "game/rules.h"
#include "save/game_save.h"
#include "ui/board_window.h"
#include "ui/save_file.h"
#include "ui/tools/drive.h"

namespace {

// Milliseconds since this process started, from /proc (10 ms resolution), or -1.
double MsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            std::ifstream uptimeFile("/proc/uptime");
            double uptime = 0;
            uptimeFile >> uptime;
            const double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
            return (uptime - start) * 1000.0;
        }
    }
    return -1;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Expert Opponents: a five-player game whose computer turns run off the board's thread. A timer
// asks for a frame every 10 ms; the longest wait between two of them while the computers think
// is the longest the window was blocked.
void ExpertFrames(ujoui::BoardWindow& window) {
    ujo::Game& g = window.game();
    g.CurPlayer = 0;
    g.Rnd.Seed(4242);
    if (!g.board.menu.ExpertOpponents.checked)
        window.Action(QStringLiteral("ExpertOpponents"))->trigger();
    QTest::keyClick(&window, Qt::Key_F5);
    window.WaitWhileThinking();
    QElapsedTimer sinceTick, thinking;
    double longest = 0;
    std::vector<double> steps;
    QTimer frames;
    frames.setInterval(10);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        if (window.Thinking()) longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        window.Board()->repaint();
    });
    for (int step = 0; step < 5000; ++step) {
        const bool more = ujoui::DriveStep(window, [&](const std::function<void()>& click) {
            click();
            if (!window.Thinking()) return;
            thinking.start();
            sinceTick.start();
            frames.start();
            window.WaitWhileThinking();
            frames.stop();
            steps.push_back(thinking.nsecsElapsed() / 1e6);
        });
        if (!more) break;
    }
    std::printf(
        "Expert Opponents, 5 players, %zu computer steps off the board's thread: median "
        "%.0f ms, max %.0f ms; longest frame wait while thinking %.1f ms\n",
        steps.size(), Percentile(steps, 0.5),
        steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()), longest);
    window.Action(QStringLiteral("Normal"))->trigger();
}

// The save after every action as the writer's thread makes it: the text of the game, and the file
// replaced on the disk (written, synced, renamed). One more four-player game, timed action by
// action after the click figures, so that this work does not weigh on them.
void WriterSaves(ujoui::BoardWindow& window) {
    QTemporaryDir scratch;
    const std::string path = (scratch.path() + QStringLiteral("/saved-game.json")).toStdString();
    ujo::Game& g = window.game();
    g.CurPlayer = 0;
    g.Rnd.Seed(777);
    QTest::keyClick(&window, Qt::Key_F4);
    std::vector<double> texts, files;
    std::size_t largest = 0;
    QElapsedTimer timer;
    for (int step = 0; step < 5000 && ujoui::DriveStep(window); ++step) {
        if (!ujo::save::GameInProgress(g)) break;
        window.FlushFiles();  // the window's own writer is idle while this one is timed
        timer.start();
        const std::string text = ujo::save::SaveGameText(g);
        texts.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.start();
        if (!ujoui::ReplaceFile(path, text).empty()) break;
        files.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        largest = std::max(largest, text.size());
    }
    std::printf(
        "save after an action, on the writer's thread, %zu actions (largest save %zu kB): "
        "text median %.2f ms, p95 %.2f ms; file median %.2f ms, p95 %.2f ms\n",
        texts.size(), largest / 1024, Percentile(texts, 0.5), Percentile(texts, 0.95),
        Percentile(files, 0.5), Percentile(files, 0.95));
}

// Take Back (Ctrl+Z) after every decision of a five-player game, then Redo (Ctrl+Shift+Z) back to
// where it stood, each timed from the key to the window repainted. The replay behind them grows
// with the game: the last take-back, at the game's end, is the longest.
void TakeBackTimes(ujoui::BoardWindow& window) {
    ujo::Game& g = window.game();
    g.CurPlayer = 0;
    g.Rnd.Seed(5151);
    QTest::keyClick(&window, Qt::Key_F5);
    std::vector<double> backs, redos;
    std::size_t lastLog = 0;
    QElapsedTimer timer;
    const auto timed = [&](Qt::KeyboardModifiers mods) {
        timer.start();
        QTest::keyClick(&window, Qt::Key_Z, mods);
        window.Board()->repaint();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    for (int step = 0; step < 5000 && ujoui::DriveStep(window); ++step) {
        if (!g.board.menu.TakeBack.enabled) continue;
        const std::size_t logged = g.log.entries.size();
        const int takenBefore = g.log.takenBack;
        const double back = timed(Qt::ControlModifier);
        if (g.log.takenBack != takenBefore + 1) {
            std::printf("take back did not happen at step %d\n", step);
            return;
        }
        backs.push_back(back);
        lastLog = logged;
        redos.push_back(timed(Qt::ControlModifier | Qt::ShiftModifier));
        if (g.log.entries.size() != logged) {
            std::printf("redo did not restore the game at step %d\n", step);
            return;
        }
    }
    // The game's last ten decisions: the longest replays.
    const std::vector<double> end(backs.end() - std::min<std::ptrdiff_t>(10, std::ssize(backs)),
                                  backs.end());
    std::printf(
        "Take Back to window updated, 5 players, %zu decisions: median %.2f ms, p95 %.2f ms, max "
        "%.2f ms; the last %zu (up to %zu logged decisions): median %.2f ms, max %.2f ms\n",
        backs.size(), Percentile(backs, 0.5), Percentile(backs, 0.95),
        backs.empty() ? 0 : *std::max_element(backs.begin(), backs.end()), end.size(), lastLog,
        Percentile(end, 0.5), end.empty() ? 0 : *std::max_element(end.begin(), end.end()));
    std::printf("Redo to window updated, %zu decisions: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                redos.size(), Percentile(redos, 0.5), Percentile(redos, 0.95),
                redos.empty() ? 0 : *std::max_element(redos.begin(), redos.end()));
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    // The window saves after every action and writes its settings (in the working folder) and
    // options as they change: folders of the bench's own, so that the developer's saved game and
    // settings stay as they are.
    QTemporaryDir folders;
    if (folders.isValid()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.path() + QStringLiteral("/config")));
        QDir::setCurrent(folders.path());
    }
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    auto* window = new ujoui::BoardWindow;
    bool painted = false;
    QObject::connect(window, &ujoui::BoardWindow::firstPainted, [&] { painted = true; });
    window->StartUp(nullptr, 1);
    window->show();
    while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double startupMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
    const double processMs = MsSinceProcessStart();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    std::printf("start-up to first paint: %.1f ms since main(), %.0f ms since process start\n",
                startupMs, processMs);

    // Clicks: whole games of every player count, the human passing and drawing.
    std::vector<double> all, chains, saves;
    QElapsedTimer timer;
    for (int game = 0; game < games; ++game) {
        ujo::Game& g = window->game();
        g.CurPlayer = 0;  // no "end the current game?" question between games
        g.Rnd.Seed(static_cast<std::uint64_t>(1000 + game));
        QTest::keyClick(window, game % 3 == 0   ? Qt::Key_F3
                                : game % 3 == 1 ? Qt::Key_F4
                                                : Qt::Key_F5);
        for (int step = 0; step < 5000; ++step) {
            const bool more = ujoui::DriveStep(*window, [&](const std::function<void()>& click) {
                const std::string before = g.board.status.caption;
                const int playerBefore = g.CurPlayer;
                timer.start();
                click();
                window->Board()->repaint();  // the paint of everything that changed, now
                const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                all.push_back(ms);
                if (g.CurPlayer != playerBefore || g.CurPlayer != 1) chains.push_back(ms);
                // What the save after every action adds on the board's thread: a copy of the
                // record (the text and the write are made on the writer's thread).
                if (ujo::save::GameInProgress(g)) {
                    timer.start();
                    const auto kept = std::make_shared<const ujo::Game>(g);
                    saves.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                }
            });
            if (!more) break;
        }
        std::printf("game %d (%d players): state %d\n", game + 1, int(g.NumPlayers),
                    int(g.GameState));
    }
    std::printf("click to window updated, %zu clicks: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                all.size(), Percentile(all, 0.5), Percentile(all, 0.95),
                all.empty() ? 0 : *std::max_element(all.begin(), all.end()));
    std::printf("  of which %zu ran computer turns: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                chains.size(), Percentile(chains, 0.5), Percentile(chains, 0.95),
                chains.empty() ? 0 : *std::max_element(chains.begin(), chains.end()));

    std::printf(
        "save after an action, on the board's thread, %zu actions: median %.3f ms, "
        "p95 %.3f ms, max %.3f ms\n",
        saves.size(), Percentile(saves, 0.5), Percentile(saves, 0.95),
        saves.empty() ? 0 : *std::max_element(saves.begin(), saves.end()));
    WriterSaves(*window);
    TakeBackTimes(*window);
    ExpertFrames(*window);

    // Resizing: a drag of the window's corner, one new size after the other, each a new scale.
    std::vector<double> resizes;
    const QSize start = window->size();
    for (int step = 1; step <= 60; ++step) {
        window->resize(start + QSize(12 * step, 9 * step));
        timer.start();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window->repaint();
        resizes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("resize to window repainted, %zu sizes: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                resizes.size(), Percentile(resizes, 0.5), Percentile(resizes, 0.95),
                *std::max_element(resizes.begin(), resizes.end()));
    // Then the pictures drawn afresh for the last size, once it has stayed put.
    timer.start();
    while (window->Resizing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->repaint();
    std::printf(
        "last size to pictures drawn afresh: %.1f ms (of which waiting for the size to "
        "stay put: the settle time)\n",
        static_cast<double>(timer.nsecsElapsed()) / 1e6);
    window->game().CurPlayer = 0;
    delete window;
    return 0;
}
