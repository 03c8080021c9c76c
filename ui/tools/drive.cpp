/*
 * Plays one human action per call by clicking board-window controls found by name and index,
 * choosing the click from the game's state. The click helpers skip missing or hidden controls and
 * then wait for the computer players, except inside Run's measured callback, where that waiting is
 * left to the caller.
 */
#include "ui/tools/drive.h"

#include <QTest>

#include "game/display.h"
#include "game/states.h"
#include "ui/board_window.h"

namespace ujoui {

namespace {

// Inside a measured click the caller waits for the computer players itself, and may watch them.
bool gMeasuring = false;

// Without a callback the action just runs; otherwise the flag holds only while the callback runs,
// and the callback is given the action to run itself.
void Run(const std::function<void(const std::function<void()>&)>& measured,
         const std::function<void()>& action) {
    if (measured) {
        gMeasuring = true;
        measured(action);
        gMeasuring = false;
    } else {
        action();
    }
}

}  // namespace

void ClickWidget(BoardWindow& w, const char* name, int index) {
    QWidget* widget = w.Control(QString::fromLatin1(name), index);
    if (widget && widget->isVisible()) QTest::mouseClick(widget, Qt::LeftButton);
    if (!gMeasuring) w.WaitWhileThinking();
}

void DoubleClickWidget(BoardWindow& w, const char* name, int index) {
    QWidget* widget = w.Control(QString::fromLatin1(name), index);
    if (widget && widget->isVisible()) QTest::mouseDClick(widget, Qt::LeftButton);
    if (!gMeasuring) w.WaitWhileThinking();
}

bool DriveStep(BoardWindow& w, const std::function<void(const std::function<void()>&)>& measured) {
    ujo::Game& g = w.game();
    switch (g.GameState) {
        case 1:
        case 2:
            // A block of eight or more tiles, or a disabled button1, sends the click to button2;
            // with three tiles and button1 enabled it goes to button1.
            ClickWidget(w, g.Block.size() >= 8 || !g.board.button1.enabled ? "button2" : "button1");
            // The confirming click is made only if the first click left the game at ConfirmTurn.
            if (g.GameState == ujo::state::ConfirmTurn)
                Run(measured, [&] { ClickWidget(w, "confirm"); });
            break;
        case 4:
            if (g.board.button1.enabled) {
                ClickWidget(w, "button1");
            } else {
                // A voluntary caller whom nobody outbid must bid: his lowest face-up sun.
                for (int s = ujo::FirstSunSlot(g); s <= 4; ++s) {
                    if (g.Suns(s, 1) > 0) {
                        DoubleClickWidget(w, "SunNumbers", ujo::SNums(1, s));
                        break;
                    }
                }
            }
            if (g.GameState == ujo::state::ConfirmBid)
                Run(measured, [&] { ClickWidget(w, "confirm"); });
            break;
        case 5:
            Run(measured, [&] { ClickWidget(w, "confirm"); });
            break;
        case 3:
        case 6:
        case 9:
        case 11:
            Run(measured, [&] { ClickWidget(w, "continue"); });
            break;
        case 7:
        case 8:
            ClickWidget(w, "button1");
            break;
        case 10:
            for (int t = 1; t <= 18 && (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0); ++t) {
                const bool civ = t >= 5 && t <= 9, monument = t >= 11;
                // Tiles 5 to 9 count against the first owed number and tiles 11 and up against the
                // second; tiles 1 to 4 and 10 are never offered.
                if ((civ && g.DiscardsOwed(1) > 0) || (monument && g.DiscardsOwed(2) > 0)) {
                    while (g.Tiles(t, 1) > 0 && g.GameState == ujo::state::Discard &&
                           (civ ? g.DiscardsOwed(1) : g.DiscardsOwed(2)) > 0) {
                        const int before = g.DiscardList(0);
                        DoubleClickWidget(w, "tile", t);
                        // Stops offering this tile when a double-click left the discard list
                        // unchanged, so a refused tile cannot loop forever.
                        if (g.DiscardList(0) == before) break;
                    }
                }
            }
            Run(measured, [&] { ClickWidget(w, "confirm"); });
            break;
        case 12:
            ClickWidget(w, "button1");
            Run(measured, [&] { ClickWidget(w, "confirm"); });
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ujoui
