// The board window driven by mouse and keyboard on the offscreen platform: start-up, new games,
// the turn's buttons, the options, the side windows, the settings file, the board's scaling and
// the window's place, keyboard play and what a screen reader is told.
#include <QtTest/qtestspontaneevent.h>
#include <sys/resource.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"
#include "game/tiles.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "ui/art.h"
#include "ui/aux_windows.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/kept_game.h"
#include "ui/options_file.h"
#include "ui/readme_window.h"
#include "ui/tests/window_tests.h"
#include "ui/tools/drive.h"
#include "ui/window_place.h"

using ujoui::BoardWindow;
using namespace ujoui::testing;

namespace {

// A seed whose keyboard-only game (below) has God exchanges and an Unrest in a lot the human won.
constexpr std::uint64_t kKeyboardGameSeed = 4;

// Answers the modal boxes that open while it lives, recording their texts and titles.
class DialogAnswerer {
  public:
    // The timer fires every 5 ms for as long as the answerer lives. A modal box runs its own event
    // loop, which still delivers timer events, so a box opened by a call made after construction
    // is answered from inside that call, before the call returns.
    explicit DialogAnswerer(bool ok, QString input = {}) : ok_(ok), input_(std::move(input)) {
        // The lambda captures this and the timer is a member, so answering stops when the answerer
        // is destroyed. The tests' nested braces use that to bound which boxes each answerer may
        // answer.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    // One entry per answered box, in the order they opened. Tests compare whole lists, so an extra
    // or missing box fails the comparison.
    QStringList texts, titles;

  private:
    // Ticks that find no modal widget, or one that is neither a message box nor an input dialog,
    // do nothing, so an idle answerer is harmless.
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            titles << box->windowTitle();
            // A refusing answerer presses Cancel. A box that offers only Ok, such as a plain
            // message, falls back to Ok below, so it still closes whichever way the answerer was
            // set.
            QAbstractButton* b = box->button(ok_ ? QMessageBox::Ok : QMessageBox::Cancel);
            if (!b) b = box->button(QMessageBox::Ok);
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
            texts << dialog->labelText();
            titles << dialog->windowTitle();
            if (ok_) {
                // The whole line is selected first so that the typed input replaces any text the
                // dialog was opened with, rather than being added to it. Return then accepts the
                // dialog.
                auto* edit = dialog->findChild<QLineEdit*>();
                edit->selectAll();
                QTest::keyClicks(edit, input_);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                // Escape rejects the input dialog, as a refused answer.
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        }
    }
    bool ok_;
    QString input_;
    QTimer timer_;
};

// A key pressed on the board. The offscreen platform does not hand the activation back after a
// modal box closes, as a desktop would, so the board is activated first.
void Key(BoardWindow& w, Qt::Key key) {
    w.activateWindow();
    // qWaitForWindowActive gives false after its timeout. The key is still sent; only a warning
    // marks that it may have gone to an inactive window.
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the board window did not become active");
    QTest::keyClick(&w, key);
}

// The settings text and the number 7 go straight to StartUp, and the window is shown before it is
// returned. The caller owns it, so the window is destroyed when the pointer goes out of scope at
// the end of each test.
std::unique_ptr<BoardWindow> NewWindow(const std::string* settings = nullptr) {
    auto w = std::make_unique<BoardWindow>();
    w->StartUp(settings, 7);
    Show(*w);
    return w;
}

// qobject_cast yields null when the control is missing or is not a ControlWidget. Callers
// dereference the result, so they name only label controls. An index of -1 names a control outside
// any indexed set, as ForEachControl does for such controls.
ujoui::ControlWidget* Label(BoardWindow& w, const char* name, int index = -1) {
    return qobject_cast<ujoui::ControlWidget*>(w.Control(QString::fromLatin1(name), index));
}

QString StatusHistoryText(BoardWindow& w) {
    // The cast result is dereferenced unchecked, so StatusHistory must exist and be a
    // QPlainTextEdit.
    return qobject_cast<QPlainTextEdit*>(w.Control(QStringLiteral("StatusHistory")))->toPlainText();
}

QString ButtonText(BoardWindow& w, const char* name) {
    // As with the history box, the named control must exist and be a button.
    return qobject_cast<QAbstractButton*>(w.Control(QString::fromLatin1(name)))->text();
}

// False both for a control that does not exist and for one that is hidden. isVisible is also false
// while any parent is hidden.
bool Shown(BoardWindow& w, const char* name, int index = -1) {
    QWidget* c = w.Control(QString::fromLatin1(name), index);
    return c && c->isVisible();
}

// A close as the window system delivers it for the title bar's close button: spontaneous, the
// way QTest delivers its mouse and key events.
void CloseFromTheTitleBar(BoardWindow& w) {
    QCloseEvent close;
    // Marking the event spontaneous makes it look as if the window system sent it. The close
    // handler can then treat it as the title bar's close rather than one made by the program
    // itself.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // notify delivers the event at once. Any confirmation box opens and is answered inside this
    // call, so a DialogAnswerer must already exist.
    qApp->notify(&w, &close);
}

// A new game with the human to move, the bag holding only the given letter.
std::unique_ptr<BoardWindow> HumanToMove(int players, char bagLetter) {
    auto w = NewWindow();
    // F3, F4 and F5 start games of three, four and five players. Any other count also gives five.
    Key(*w, players == 3 ? Qt::Key_F3 : players == 4 ? Qt::Key_F4 : Qt::Key_F5);
    ujo::Game& g = w->game();
    // 150 copies of one letter make every draw from the bag give that tile, so what a draw brings
    // is known in advance.
    g.Bag = std::string(150, bagLetter);
    // The block and its slots are emptied, whatever play the new game's opening moves may already
    // have made.
    g.Block.clear();
    ujo::ClearBlockSlots(g);
    // Player 1 is the human. The turn is handed to him here because a new game need not start on
    // his turn.
    g.CurPlayer = 1;
    g.GameState = 1;
    // The state is set first and then SetGameState applies it to the board model. Sync then pushes
    // the model into the widgets; without Sync the widgets would still show the old state.
    ujo::SetGameState(g);
    w->Sync();
    return w;
}

// The human holds two Art tiles and owes one civilization tile to a disaster.
std::unique_ptr<BoardWindow> HumanOwesADiscard() {
    auto w = HumanToMove(3, 'B');
    ujo::Game& g = w->game();
    // Tile type 6 is a civilization tile (Art, as the accessible name in
    // discardAndGodExchangeByKeyboard reads). RefreshHolding redraws that holding so that the
    // count of 2 is shown.
    g.Tiles(6, 1) = 2;
    ujo::RefreshHolding(g, 1, 6);
    // Owed discards are kept by kind. Index 1 counts civilization tiles and index 2 monuments, as
    // KeyboardStep reads them.
    g.DiscardsOwed(1) = 1;
    g.GameState = ujo::state::Discard;
    ujo::SetGameState(g);
    w->Sync();
    return w;
}

// Plays the human's side until the game is over.
void DriveToTheEnd(BoardWindow& w) {
    // The loop has no body; DriveStep does the work and reports false when nothing is left to do.
    // The cap of 3000 steps keeps a game that stops advancing from hanging the run, and callers
    // check the final state afterwards.
    for (int step = 0; step < 3000 && ujoui::DriveStep(w); ++step) {
    }
}

// The game history after its header, which carries the clock of the game's start.
QString HistoryAfterHeader(const ujo::Game& g) {
    const std::string& h = g.History;
    // The separator and the blank line that follow the header mark where the game itself begins.
    const std::size_t end = h.find("--------------\r\n\r\n");
    // The text is kept from the separator on. Two games begun at different moments then compare
    // equal when they played alike. With no separator, the whole history is returned.
    return QString::fromStdString(end == std::string::npos ? h : h.substr(end));
}

// Which direct children of the board are shown.
QStringList ShownOnBoard(BoardWindow& w) {
    QStringList shown;
    // Only direct children are counted, so the parts inside a composite control do not show up.
    for (QWidget* c : w.Board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isVisible()) shown << c->objectName();
    }
    // Sorting makes the result independent of the order in which children were created.
    shown.sort();
    return shown;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares like an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    // The parent folder is made first, so paths such as the kept game inside the data folder can
    // be written when the folder does not yet exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // When the open fails, QVERIFY records the failure and returns from this helper only.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The widget a key goes to: the one with the focus, else the window.
QWidget* KeyTarget(BoardWindow& w) {
    // focusWidget is null when no widget of the application has the focus, and keys then go to the
    // board window.
    QWidget* f = QApplication::focusWidget();
    return f ? f : &w;
}

// Presses a turn button from the keyboard: Tab until it has the focus, then Enter. False when it
// cannot be reached.
bool PressByKeyboard(BoardWindow& w, const char* name) {
    // A hidden or disabled button can never take the focus, so it is refused at once instead of
    // tabbing in vain.
    QWidget* target = w.Control(QString::fromLatin1(name));
    if (!target || !target->isVisible() || !target->isEnabled()) return false;
    // Each Tab goes to whatever holds the focus at that moment, because the focus moves with every
    // press. Twelve presses bound the search.
    for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(KeyTarget(w), Qt::Key_Tab);
    // Still not focused after twelve Tabs: the button lies outside the tab chain.
    if (QApplication::focusWidget() != target) return false;
    QTest::keyClick(target, Qt::Key_Return);
    return true;
}

// Moves the board's cursor onto a piece with the arrow keys and presses Enter there.
bool EnterOnPiece(BoardWindow& w, const char* name, int index) {
    // A hidden piece is refused at once, because the cursor cannot land on it.
    QWidget* piece = w.Control(QString::fromLatin1(name), index);
    if (!piece || !piece->isVisible()) return false;
    for (int i = 0; i < 60 && QApplication::focusWidget() != piece; ++i)
        QTest::keyClick(KeyTarget(w), i % 20 == 19 ? Qt::Key_Down : Qt::Key_Right);
    if (QApplication::focusWidget() != piece) return false;
    QTest::keyClick(piece, Qt::Key_Return);
    return true;
}

// What the keyboard-only player did in a game.
struct KeyboardPlay {
    // Each count goes up only when the keyboard action it stands for actually happened.
    int godExchanges = 0;
    int discards = 0;
    int unrestDiscards = 0;  // civilization tiles given up: only an Unrest asks for them
    int bids = 0;
};

// The lots the keyboard player bids on: Gods, civilization tiles, and an Unrest, which costs
// civilization tiles.
bool WantsLot(const ujo::Game& g) {
    // True when any block tile is a God, an Unrest or a civilization tile. An empty block gives
    // false.
    return std::any_of(g.Block.begin(), g.Block.end(), [](char letter) {
        const int t = ujo::TypeOfLetter(letter);
        return t == ujo::kGod || t == ujo::kUnrest || ujo::IsCivilization(t);
    });
}

// Bids from the keyboard with the lowest face-up sun above the high bid: key k bids the k-th
// sun shown. False when no sun is high enough.
bool BidByKeyboard(BoardWindow& w) {
    ujo::Game& g = w.game();
    // The high-bid label is SunNumbers(0), the label callAndBidWithConfirm sees showing the bid.
    // atoi gives 0 for an empty or non-numeric caption, so with no bid yet any sun clears the bar.
    const int bar = std::atoi(g.board.SunNumbers(0).caption.c_str());
    const int first = ujo::FirstSunSlot(g);
    // The human's suns are tried slot by slot from the first slot shown, and the first one above
    // the bar is bid. With four players the first slot is 2, so a sun in slot 3 is the second one
    // shown and is bid with key 2.
    for (int s = first; s <= 4; ++s) {
        if (g.Suns(s, 1) > bar) {
            QTest::keyClick(KeyTarget(w), Qt::Key(Qt::Key_1 + s - first));
            // The key can be refused, so success is read from the state it led to.
            return g.GameState == ujo::state::ConfirmBid;
        }
    }
    return false;
}

// Uses a God on the first block tile that is not a God, from the keyboard.
bool GodExchangeByKeyboard(BoardWindow& w) {
    ujo::Game& g = w.game();
    // The first block tile that is not a God is the one exchanged. A block that is empty or holds
    // only Gods gives false.
    for (int k = 1; k <= static_cast<int>(g.Block.size()); ++k) {
        if (ujo::TypeOfLetter(g.Block[std::size_t(k - 1)]) == ujo::kGod) continue;
        // Enter on the human's God tile must start the exchange, which moves the game to GodPick.
        // Only then is the block slot chosen and the choice confirmed.
        if (!EnterOnPiece(w, "tile", ujo::TNums(1, ujo::kGod))) return false;
        if (g.GameState != ujo::state::GodPick) return false;
        return EnterOnPiece(w, "BlockImages", k) && PressByKeyboard(w, "confirm");
    }
    return false;
}

// One action of the human from the keyboard alone; false when nothing is left to do.
bool KeyboardStep(BoardWindow& w, KeyboardPlay& play) {
    ujo::Game& g = w.game();
    switch (g.GameState) {
        case ujo::state::Turn:
            // A God in hand is used first. If the exchange cannot be made from the keyboard, the
            // turn goes on as a draw or a call instead.
            if (g.Tiles(ujo::kGod, 1) > 0 && GodExchangeByKeyboard(w)) {
                ++play.godExchanges;
                return true;
            }
            // A block of eight or more tiles, or a disabled Draw button, leaves calling Ujo as the
            // only move; otherwise the player draws. Either way the choice waits for Confirm.
            if (g.Block.size() >= 8 || !g.board.button1.enabled) {
                QTest::keyClick(KeyTarget(w), Qt::Key_Escape);  // Call Ujo
            } else {
                PressByKeyboard(w, "button1");
            }
            return PressByKeyboard(w, "confirm");
        case ujo::state::Auction:
            // A voluntary caller whom nobody outbid must bid; otherwise he bids for the lots he
            // wants and passes the rest.
            if ((!g.board.button1.enabled || WantsLot(g)) && BidByKeyboard(w)) {
                ++play.bids;
            } else {
                PressByKeyboard(w, "button1");
            }
            return PressByKeyboard(w, "confirm");
        case ujo::state::ConfirmTurn:
        case ujo::state::ConfirmBid:
            return PressByKeyboard(w, "confirm");
        case ujo::state::Discard:
            // Tile types 5 to 9 are civilization tiles and 11 and above are monuments. Each kind
            // is given up only while a discard of that kind is still owed, and the loop stops as
            // soon as the state leaves Discard.
            for (int t = 1; t <= 18 && g.GameState == ujo::state::Discard; ++t) {
                const bool civ = t >= 5 && t <= 9, monument = t >= 11;
                while (g.Tiles(t, 1) > 0 &&
                       ((civ && g.DiscardsOwed(1) > 0) || (monument && g.DiscardsOwed(2) > 0))) {
                    // The discard list must grow with each Enter. If it does not, the loop breaks,
                    // so a piece the cursor cannot reach or a refused discard cannot spin forever.
                    const int before = g.DiscardList(0);
                    if (!EnterOnPiece(w, "tile", ujo::TNums(1, t)) || g.DiscardList(0) == before)
                        break;
                    ++play.discards;
                    if (civ) ++play.unrestDiscards;
                }
            }
            return PressByKeyboard(w, "confirm");
        // After a God exchange, the first button and then Confirm move play on.
        case ujo::state::AfterGod:
            PressByKeyboard(w, "button1");
            return PressByKeyboard(w, "confirm");
        case ujo::state::GodPick:
        case ujo::state::ConfirmGod:
            return PressByKeyboard(w, "button1");
        // These states only wait for Continue.
        case ujo::state::AfterDraw:
        case ujo::state::AuctionOver:
        case ujo::state::ComputerGod:
        case ujo::state::EpochOver:
            return PressByKeyboard(w, "continue");
        // Any other state, the game's end among them, has nothing for the player to do and ends
        // the caller's loop.
        default:
            return false;
    }
}

// Gives the human the highest sun of the game by swapping sun sets with its holder.
void GiveHumanTopSun(BoardWindow& w) {
    ujo::Game& g = w.game();
    int holder = 1, top = 0;
    // Slot 4 is read as each player's highest sun. The search keeps the first player holding the
    // largest, and stays on the human when nobody beats 0.
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Suns(4, p) > top) top = g.Suns(4, p), holder = p;
    }
    // All four slots are swapped between the human and the holder. When the human already holds
    // the top sun, the swap changes nothing.
    for (int s = 1; s <= 4; ++s) std::swap(g.Suns(s, 1), g.Suns(s, holder));
    for (int p : {1, holder}) {
        // The captions of both rows are rewritten from the first slot shown; the model's numbers
        // and its labels would differ without this.
        for (int s = ujo::FirstSunSlot(g); s <= 4; ++s) {
            g.board.SunNumbers(ujo::SNums(p, s)).caption = ujo::NumText(g.Suns(s, p));
        }
    }
    w.Sync();
}

// Calls `f` with the model and the widget of every control of the board.
void ForEachControl(BoardWindow& w,
                    const std::function<void(const QString&, const ujo::Control&, QWidget*)>& f) {
    for (const ujo::ControlName& c : ujo::kControlNames) {
        // A negative lo marks a single control, visited once with index -1. Otherwise every index
        // from lo to hi is visited.
        const int lo = c.lo < 0 ? -1 : c.lo, hi = c.lo < 0 ? -1 : c.hi;
        for (int i = lo; i <= hi; ++i) {
            const ujo::Control* model = ujo::FindControl(w.game().board, c.name, i);
            // Indexes the board model lacks are skipped, so only controls that exist in the model
            // are checked.
            if (!model) continue;
            const QString name = QString::fromLatin1(c.name.data(), c.name.size());
            // The widget can be null. Callers check for that so that a control with no widget
            // fails with its name.
            QWidget* widget = w.Control(name, i);
            // Indexed controls get names such as "tile(6)", so a failure message says which
            // control failed.
            f(i < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(i), *model, widget);
        }
    }
}

// An auction the human called with the highest sun in hand: he bids next.
std::unique_ptr<BoardWindow> HumanToBid() {
    auto w = HumanToMove(3, 'B');
    // The human gets the highest sun, so any bid he makes can win.
    GiveHumanTopSun(*w);
    ujo::Game& g = w->game();
    // Three non-Ujo tiles on the block give the auction something to bid for.
    g.Block = "BCK";
    ujo::RedrawBlock(g);
    w->Sync();
    // The second button calls the auction, and Confirm carries the call out, so the human is left
    // to bid.
    ujoui::ClickWidget(*w, "button2");
    ujoui::ClickWidget(*w, "confirm");
    return w;
}

QString Accessible(QWidget* widget, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // With no interface, this text is returned in place of a name. It is never empty, so checks
    // for emptiness still pass, but a comparison with an expected name fails and shows it.
    return face ? face->text(what) : QStringLiteral("<no interface>");
}

// Whether every corner of a rectangle lies inside a circle.
bool InsideCircle(const QRectF& r, QPointF centre, double radius) {
    // A disc is convex, so when all four corners lie inside it, the whole rectangle does too.
    for (QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        if (std::hypot(corner.x() - centre.x(), corner.y() - centre.y()) > radius) return false;
    }
    return true;
}

}  // namespace

class UiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A temporary folder that failed to be made would send every file below into an unknown
        // place, so the run stops at once.
        QVERIFY(dir_.isValid());
        // Files named by relative paths, such as ujo.ini and the window place file, now land in
        // the temporary folder.
        QDir::setCurrent(dir_.path());
        // The kept game goes to a data folder of the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
        // The environment must be set before the saved-game path is first asked for. This check
        // proves the path obeyed it.
        QVERIFY(ujoui::SavedGamePath().startsWith(dir_.path()));
    }
    // Qt Test runs init before every test function and every data row, so no test sees the files
    // another one left behind.
    void init() {
        QFile::remove(QStringLiteral("ujo.ini"));
        QFile::remove(ujoui::SavedGamePath());
        QFile::remove(ujoui::SavedGamePath() + QStringLiteral(".bad"));
        QFile::remove(QString::fromLatin1(ujoui::kWindowPlaceFile));
        QFile::remove(QString::fromLatin1(ujoui::kOptionsFile));
        QFile::remove(ujoui::RestoreMarkerPath());
    }

    void startUpShowsOnlyBackgroundStatusAndMenu() {
        auto w = NewWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ujo"));
        // 869 by 671 is the board's natural size, shown at a scale of 1 when the screen has room.
        QCOMPARE(w->Board()->size(), QSize(869, 671));
        QStringList shown;
        for (QWidget* c : w->Board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isVisible()) shown << c->objectName();
        }
        shown.sort();
        // Before any game, only the background, the start hint and the status line are shown.
        QCOMPARE(shown, (QStringList{"Image1", "StartHint", "StatusLine", "status"}));
        QCOMPARE(w->menuBar()->actions().size(), 3);
        // The Hint item cannot be used before a game has begun.
        QVERIFY(!w->Action(QStringLiteral("hint"))->isEnabled());
        // The line on the empty board says how to begin, and goes with the first game.
        auto* hint = w->Board()->findChild<QLabel*>(QStringLiteral("StartHint"));
        QVERIFY(hint->text().contains(QStringLiteral("Game > New Three Player Game (F3)")));
        Key(*w, Qt::Key_F3);
        // The hint goes as soon as the first game starts.
        QVERIFY(!hint->isVisible());
    }

    // The title bar's close button asks as Game > Exit does.
    void theCloseButtonAsksAsExitDoes() {
        auto w = NewWindow();
        const QStringList asked{QStringLiteral("Are you sure you wish to exit?")};
        {
            // The refusal is scoped so that its timer is gone before the accepting answerer
            // starts, and each box meets only the answer meant for it.
            DialogAnswerer cancel(false);
            CloseFromTheTitleBar(*w);
            // QTRY_COMPARE keeps checking until the list matches or its timeout passes.
            QTRY_COMPARE(cancel.texts, asked);
            QVERIFY(w->isVisible());
        }
        DialogAnswerer ok(true);
        CloseFromTheTitleBar(*w);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(ok.texts, asked);
    }

    // The kept game's folder is the player's alone.
    void theSavedGameFolderIsPrivate() {
        // A game in progress gives WriteSavedGame something to write.
        auto w = HumanToMove(3, 'B');
        const QString folder = QFileInfo(ujoui::SavedGamePath()).absolutePath();
        QDir().mkpath(folder);
        // Other users are first given read and search rights on the folder, so the check below
        // proves that writing the game took them away again.
        QFile::setPermissions(
            folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // An empty message means the write succeeded.
        QCOMPARE(ujoui::WriteSavedGame(w->game()), QString());
        // The owner bits and the user bits are separate flags in Qt. With the user bits masked
        // out, exactly the owner's read, write and search must remain, with no group or other
        // rights.
        QCOMPARE(QFile::permissions(folder) &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void newGameShowsRowsAndTrack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("track");
        // The track length grows by one with each extra player: eight places for three players up
        // to ten for five.
        QTest::newRow("three") << int(Qt::Key_F3) << 3 << "0 / 8";
        QTest::newRow("four") << int(Qt::Key_F4) << 4 << "0 / 9";
        QTest::newRow("five") << int(Qt::Key_F5) << 5 << "0 / 10";
    }
    void newGameShowsRowsAndTrack() {
        QFETCH(int, key);
        QFETCH(int, players);
        QFETCH(QString, track);
        auto w = NewWindow();
        Key(*w, Qt::Key(key));
        QCOMPARE(int(w->game().NumPlayers), players);
        for (int p = 1; p <= 5; ++p) {
            // Rows above the player count stay hidden.
            QCOMPARE(Shown(*w, qPrintable(QStringLiteral("Box%1").arg(p))), p <= players);
            QCOMPARE(Shown(*w, "pName", p), p <= players);
            QCOMPARE(Shown(*w, "SunTiles", ujo::SNums(p, 4)), p <= players);
            // Only three-player games show slot 1, giving each player four suns. With four or five
            // players each row shows three.
            QCOMPARE(Shown(*w, "SunTiles", ujo::SNums(p, 1)), players == 3 && p <= 3);
        }
        // The track is read only while the game's state is still 1.
        if (w->game().GameState == 1) QCOMPARE(Label(*w, "UjoTrackLabel")->caption(), track);
        // With three players the track has eight places, indexes 0 to 7, so place 8 is drawn
        // closed (black), while a longer track leaves it open (white).
        QCOMPARE(Label(*w, "UjoDot", 8)->model().fill, players == 3 ? ujo::kBlack : ujo::kWhite);
        QVERIFY(Shown(*w, "BlockImages", 9) && Shown(*w, "TurnMarker") && Shown(*w, "EpochLabel"));
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("-player game started.")));
    }

    void drawPutsTheTileOnTheBlock() {
        auto w = HumanToMove(3, 'B');
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Draw"));
        // Confirm stays disabled until an action has been chosen.
        QVERIFY(!w->Control(QStringLiteral("confirm"))->isEnabled());
        ujoui::ClickWidget(*w, "button1");
        // Choosing Draw only arms Confirm. Nothing is drawn yet.
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Draw Tile"));
        QVERIFY(w->Control(QStringLiteral("confirm"))->isEnabled());
        ujoui::ClickWidget(*w, "confirm");
        // The bag holds only B tiles, so the draw is known to put exactly one B on the block.
        QCOMPARE(w->game().Block, std::string("B"));
        QVERIFY(Shown(*w, "BlockImages", 1));
        // The block slot shows the large tile picture of type 2, the Pharaoh that the status line
        // names.
        QCOMPARE(Label(*w, "BlockImages", 1)->model().picture,
                 (ujo::Picture{ujo::Pic::TileLarge, 2}));
        QCOMPARE(Label(*w, "status")->caption(), QStringLiteral("Doris has drawn a Pharaoh tile."));
        QVERIFY(Shown(*w, "continue"));  // the wait after a draw
        ujoui::ClickWidget(*w, "continue");
        // After Continue, the human's wait for it is over: the turn has moved on, or the state has
        // changed.
        QVERIFY(w->game().CurPlayer != 1 || w->game().GameState != 3);
    }

    void callAndBidWithConfirm() {
        auto w = HumanToMove(3, 'B');
        // With the top sun in hand, the human is sure to win the auction he calls.
        GiveHumanTopSun(*w);
        ujo::Game& g = w->game();
        g.Block = "BCK";
        // The block is redrawn and synced after being set by hand; otherwise the widgets would
        // still show the old block.
        ujo::RedrawBlock(g);
        w->Sync();
        Key(*w, Qt::Key_Escape);  // Escape presses Call Ujo
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Call Ujo"));
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has called Ujo.")));
        // State 4 is the auction, where the first button offers Pass.
        QCOMPARE(int(g.GameState), 4);
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Pass"));
        QVERIFY(Shown(*w, "highbidinfo"));
        const int top = g.Suns(4, 1);
        // Double-clicking a sun chooses it as the bid, which moves to state 5 and shows the bid in
        // the high-bid label.
        ujoui::DoubleClickWidget(*w, "SunNumbers", ujo::SNums(1, 4));
        QCOMPARE(int(g.GameState), 5);
        QCOMPARE(Label(*w, "SunNumbers", 0)->caption(), QString::number(top));
        // While a choice waits for Confirm, the first button takes it back.
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Cancel"));
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(
            QStringLiteral("Doris won the auction with the %1.").arg(top)));
        // Play goes on to one of two states after the win.
        QVERIFY(g.GameState == 6 || g.GameState == 10);
    }

    void passAndCancel() {
        // Drawing the Ujo tile moves the track on by one, 1 of 9 with four players, and opens an
        // auction.
        auto w = HumanToMove(4, 'A');  // a drawn Ujo tile opens an auction the human may pass
        ujo::Game& g = w->game();
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has drawn a Ujo tile.")));
        QCOMPARE(Label(*w, "UjoTrackLabel")->caption(), QStringLiteral("1 / 9"));
        // The first track place turns dark red for the drawn Ujo tile.
        QCOMPARE(Label(*w, "UjoDot", 0)->model().fill, ujo::kDarkRed);
        QCOMPARE(int(g.GameState), 4);
        ujoui::ClickWidget(*w, "button1");  // Pass
        QCOMPARE(int(g.GameState), 5);
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Pass"));
        ujoui::ClickWidget(*w, "button1");  // Cancel
        QCOMPARE(int(g.GameState), 4);
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Pass"));
        // Confirm is hidden again, so nothing stays armed after Cancel.
        QVERIFY(!Shown(*w, "confirm"));
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        // A confirmed Pass leaves both the auction and its confirmation. Since nobody in the
        // history has won, the human did not win by passing.
        QVERIFY(g.GameState != 4 && g.GameState != 5);
        QVERIFY(!StatusHistoryText(*w).contains(QStringLiteral("Doris won the auction")));
    }

    void discardStep() {
        auto w = HumanOwesADiscard();
        ujo::Game& g = w->game();
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm discard"));
        // The count is written with a leading blank.
        QCOMPARE(Label(*w, "NumOfTile", 6)->caption(), QStringLiteral(" 2"));
        // Double-clicking a held tile moves one of them onto the block as the discard, where
        // double-clicking it again takes it back.
        ujoui::DoubleClickWidget(*w, "tile", 6);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
        QVERIFY(!Shown(*w, "NumOfTile", 6));  // a single tile shows no count
        QVERIFY(Shown(*w, "BlockImages", 1));
        ujoui::DoubleClickWidget(*w, "BlockImages", 1);  // take it back
        QCOMPARE(int(g.Tiles(6, 1)), 2);
        QVERIFY(!Shown(*w, "BlockImages", 1));
        // Double-clicking the count discards one tile just as the tile itself does.
        ujoui::DoubleClickWidget(*w, "NumOfTile", 6);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
        ujoui::ClickWidget(*w, "confirm");
        // With the one owed tile given up, Confirm ends the Discard state, state 10 in the numbers
        // of HumanOwesADiscard.
        QVERIFY(g.GameState != 10);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
    }

    void epochEnds() {
        auto w = HumanToMove(3, 'A');
        ujo::Game& g = w->game();
        // The track is set one place short of its end, so the Ujo tile from the bag of A tiles
        // closes the epoch.
        g.UjoCount = static_cast<ujo::int16>(g.UjoTrackLen - 1);
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        // State 11 waits for Continue, whose button names the next epoch.
        QCOMPARE(int(g.GameState), 11);
        QCOMPARE(ButtonText(*w, "continue"), QStringLiteral("Epoch 2"));
        QCOMPARE(Label(*w, "status")->caption(), QStringLiteral("Epoch 1 has ended."));
        QVERIFY(QString::fromStdString(g.History).contains(QStringLiteral("Epoch 1")));
        ujoui::ClickWidget(*w, "continue");
        QCOMPARE(int(g.Epoch), 2);
        QCOMPARE(Label(*w, "EpochLabel")->caption(), QStringLiteral("Epoch 2"));
    }

    void wholeGameThenShowHistoryAndCopy() {
        auto w = NewWindow();
        // Skip Continues lets DriveStep play through without stopping at each prompt.
        ClickMenu(*w, "SkipContinue");
        Key(*w, Qt::Key_F5);
        for (int step = 0; step < 3000 && ujoui::DriveStep(*w); ++step) {
        }
        ujo::Game& g = w->game();
        // State 13 is the game's end, where Continue turns into Show History.
        QCOMPARE(int(g.GameState), 13);
        QCOMPARE(ButtonText(*w, "continue"), QStringLiteral("Show History"));
        QVERIFY(QString::fromStdString(g.History).contains(QStringLiteral(" is the winner!")));
        ujoui::ClickWidget(*w, "continue");
        ujoui::HistoryWindow* h = w->historyWindow();
        QVERIFY(h && h->isVisible());
        QCOMPARE(h->windowTitle(), QStringLiteral("Game History"));
        QString expected = QString::fromStdString(g.History);
        // The history window shows the history with line feeds in place of the stored CR LF pairs.
        QCOMPARE(h->historyText(), QString(expected).replace(QStringLiteral("\r\n"), "\n"));
        QTest::mouseClick(h->closeButton(), Qt::LeftButton);
        QVERIFY(!h->isVisible());
        ujoui::ClickWidget(*w, "continue");
        // After Close, Continue opens the same window again.
        QVERIFY(h->isVisible());
        // The clipboard is set to something else first, so a Copy that did nothing would be seen.
        // The copy carries the history as stored, with its CR LF pairs.
        QApplication::clipboard()->setText(QStringLiteral("old"));
        QTest::mouseClick(h->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    void displayScoresOption() {
        auto w = HumanToMove(3, 'B');
        ujo::Game& g = w->game();
        ClickMenu(*w, "ShowScores");  // off during a game: hidden at once
        // Display Scores starts checked, so this first click turns it off.
        QVERIFY(!w->Action(QStringLiteral("ShowScores"))->isChecked());
        QVERIFY(!Shown(*w, "pScore", 2) && !Shown(*w, "pScore", 3));
        // The human's own score stays shown when the others' are hidden.
        QVERIFY(Shown(*w, "pScore", 1));
        // After the final scoring the option shows the totals again.
        g.Epoch = 3;
        g.Score(2) = 31;
        g.GameState = 13;
        w->Sync();
        ClickMenu(*w, "ShowScores");
        QVERIFY(Shown(*w, "pScore", 2));
        QCOMPARE(Label(*w, "pScore", 2)->caption(), QStringLiteral("31"));
        ClickMenu(*w, "ShowScores");
        // Turning the option off again does not hide the totals once the final epoch has been
        // scored.
        QVERIFY(Shown(*w, "pScore", 2));  // epoch 3: the totals stay
    }

    void faceDownSunsBeforeTheFirstGameOnlyMarks() {
        auto w = NewWindow();
        ClickMenu(*w, "ShowFDSuns");
        QVERIFY(!w->Action(QStringLiteral("ShowFDSuns"))->isChecked());
        QVERIFY(!w->game().board.menu.ShowFDSuns.checked);
        // Indexes 0 to 20 take in every sun number label on the board.
        for (int i = 0; i <= 20; ++i) QVERIFY(!Shown(*w, "SunNumbers", i));
    }

    void skipContinuesAndSkipConfirmation() {
        auto w = HumanToMove(3, 'B');
        ClickMenu(*w, "SkipConfirm");
        ClickMenu(*w, "SkipContinue");
        // With both options on, one click of Draw both draws and moves on, with no Confirm or
        // Continue.
        ujoui::ClickWidget(*w, "button1");  // draws at once, and does not wait for Continue
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has drawn a Pharaoh tile.")));
        QVERIFY(w->game().GameState != 2 && w->game().GameState != 3);
    }

    void easyModeSetsDifficulty() {
        auto w = NewWindow();
        // 1.0 is the normal difficulty and Easy Mode sets 0.55.
        QCOMPARE(w->game().Difficulty, 1.0f);
        ClickMenu(*w, "EasyMode");
        QCOMPARE(w->game().Difficulty, 0.55f);
        QVERIFY(w->Action(QStringLiteral("EasyMode"))->isChecked());
    }

    void backgroundTilesFollowTheOption() {
        auto w = NewWindow();
        ClickMenu(*w, "ShowShadow");
        QVERIFY(!Shown(*w, "ShadowBack"));  // before the first game only the mark changes
        Key(*w, Qt::Key_F3);
        QVERIFY(Shown(*w, "ShadowBack"));
        ClickMenu(*w, "ShowShadow");
        QVERIFY(!Shown(*w, "ShadowBack"));
    }

    void statusHistoryOpensAndHides() {
        auto w = NewWindow();
        Key(*w, Qt::Key_F3);
        QWidget* status = w->Control(QStringLiteral("status"));
        QCOMPARE(status->toolTip(), QStringLiteral("Double-click to expand."));
        QTest::mouseDClick(status, Qt::LeftButton);
        auto* box = qobject_cast<QPlainTextEdit*>(w->Control(QStringLiteral("StatusHistory")));
        QVERIFY(box->isVisible());
        // characterCount includes the document's final paragraph separator, so count - 1 is the
        // last position: the box opens scrolled to the latest message.
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        // A double-click on the open box closes it again.
        QTest::mouseDClick(box->viewport(), Qt::LeftButton);
        QVERIFY(!box->isVisible());
    }

    void newGameDuringAGameAsks() {
        auto w = HumanToMove(3, 'B');
        {
            DialogAnswerer cancel(false);
            Key(*w, Qt::Key_F4);
            // The box asks before a running game is ended, and names the program in its title.
            QCOMPARE(cancel.texts,
                     QStringList{QStringLiteral("Are you sure you wish to end the current game?")});
            QCOMPARE(cancel.titles, QStringList{QStringLiteral("Ujo")});
        }
        // A refused answer keeps the running game with its three players.
        QCOMPARE(int(w->game().NumPlayers), 3);
        DialogAnswerer ok(true);
        Key(*w, Qt::Key_F4);
        QCOMPARE(int(w->game().NumPlayers), 4);
    }

    void compositionWindowOpensOnce() {
        auto w = NewWindow();
        ClickMenu(*w, "ShowComposition");
        // Asking a second time must not make a second window.
        ClickMenu(*w, "ShowComposition");
        QCOMPARE(w->findChildren<ujoui::CompositionWindow*>().size(), 1);
        // A QPointer becomes null when its window is deleted, which shows that Close unloads the
        // window instead of hiding it.
        QPointer<ujoui::CompositionWindow> first = w->compositionWindow();
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Ujo"));
        QTest::mouseClick(first->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!first);  // unloaded
        ClickMenu(*w, "ShowComposition");
        // After unloading, the menu makes a fresh window, still only one.
        QVERIFY(w->compositionWindow() && w->compositionWindow()->isVisible());
        QCOMPARE(w->findChildren<ujoui::CompositionWindow*>().size(), 1);
    }

    void aboutWindow() {
        auto w = NewWindow();
        ClickMenu(*w, "mnuAbout");
        ujoui::AboutWindow* about = w->aboutWindow();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About Ujo"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                 QStringLiteral("Version 1.2.0"));
        const QString credits =
            about->findChild<QLabel*>(QStringLiteral("lblDescription"))->text() +
            about->findChild<QLabel*>(QStringLiteral("lblDisclaimer"))->text();
        // The credits give no mail address and point to the issue tracker instead.
        QVERIFY(!credits.contains(QLatin1Char('@')));
        QVERIFY(credits.contains(QStringLiteral("issue tracker")));
        QPointer<ujoui::AboutWindow> guard = about;
        QTest::mouseClick(about->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);  // OK unloads it
        ClickMenu(*w, "mnuAbout");
        guard = w->aboutWindow();
        QVERIFY(guard && guard->isVisible());
        // Escape is sent straight to the window, as its own key, so the board's shortcuts play no
        // part.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(guard, &escape);
        QTRY_VERIFY(!guard);  // and so does Esc
    }

    // F1 shows the read-me in the program's own window, whatever the desktop opens text files
    // with; the desktop's opener is asked only by the window's Open in Editor button.
    void readmeOpensInItsOwnWindow() {
        auto w = NewWindow();
        QStringList opened;
        bool opens = true;
        // The desktop opener is replaced by a recorder. The file is never opened, and `opens`
        // decides whether the opener reports success.
        w->openFile = [&](const QString& path) {
            opened << path;
            return opens;
        };
        // A folder whose name has blanks checks that paths with spaces survive.
        QTemporaryDir folder(dir_.path() + QStringLiteral("/a folder with blanks XXXXXX"));
        w->readmePath = folder.path() + QStringLiteral("/readme.txt");
        {
            DialogAnswerer answer(true);
            // The read-me does not exist yet, so F1 shows a message and no window.
            Key(*w, Qt::Key_F1);  // missing: refused with a message
            QCOMPARE(answer.texts, QStringList{QStringLiteral("Cannot find readme.txt")});
            QCOMPARE(answer.titles, QStringList{QStringLiteral("Ujo")});
        }
        QVERIFY(!w->readmeWindow() || !w->readmeWindow()->isVisible());
        WriteFile(w->readmePath, "How to play\nDraw a tile or call an auction.\nBid a sun.\n");
        Key(*w, Qt::Key_F1);
        ujoui::ReadmeWindow* readme = w->readmeWindow();
        QVERIFY(readme && readme->isVisible());
        QVERIFY(readme->text().contains(QStringLiteral("call an auction")));
        QVERIFY(readme->viewer()->isReadOnly());
        QVERIFY(opened.isEmpty());  // no other program was needed
        // findNext selects the match it finds.
        QVERIFY(readme->findNext(QStringLiteral("sun")));
        QCOMPARE(readme->viewer()->textCursor().selectedText(), QStringLiteral("sun"));
        // The second search passes the last match and starts again from the top, so it still
        // succeeds.
        QVERIFY(readme->findNext(QStringLiteral("sun")));  // from the top again past the last
        // A word the text lacks gives false.
        QVERIFY(!readme->findNext(QStringLiteral("Osiris")));
        ClickMenu(*w, "mnuHelp");  // the Help menu shows the same window
        QCOMPARE(w->readmeWindow(), readme);
        QTest::mouseClick(readme->editorButton(), Qt::LeftButton);
        // The editor button hands the opener the read-me's path just as it is.
        QCOMPARE(opened, QStringList{w->readmePath});
        opens = false;  // no editor could be started: the window says where the file is
        {
            DialogAnswerer ok(true);
            QTest::mouseClick(readme->editorButton(), Qt::LeftButton);
            QCOMPARE(ok.texts.size(), 1);
            // When the opener fails, the window's message gives the path with the platform's
            // separators.
            QVERIFY(ok.texts.front().contains(QDir::toNativeSeparators(w->readmePath)));
        }
        QVERIFY(readme->isVisible());
        QTest::mouseClick(readme->closeButton(), Qt::LeftButton);
        QVERIFY(!readme->isVisible());
    }

    void settingsDefaultsWhenTheFileIsMissing() {
        auto w = std::make_unique<BoardWindow>();
        // The board is started as the program starts, reading the settings file, which init
        // removed.
        w->StartUpFromFiles();
        Show(*w);
        QCOMPARE(Label(*w, "pName", 1)->caption(), QStringLiteral("Doris"));
        QCOMPARE(w->game().Difficulty, 1.0f);
        for (const char* item : {"ShowScores", "ShowFDSuns"}) {
            // Display Scores and Display Face-Down Suns are on by default, the other options off.
            QVERIFY(w->Action(QString::fromLatin1(item))->isChecked());
        }
        for (const char* item : {"EasyMode", "ShowShadow", "SkipContinue", "SkipConfirm"}) {
            QVERIFY(!w->Action(QString::fromLatin1(item))->isChecked());
        }
        // Closing writes the settings file with its defaults.
        w->close();
        QFile file(QStringLiteral("ujo.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One option per line, each ending in CR LF, in this order. Players: 0 stands for no game
        // started yet.
        QCOMPARE(file.readAll(), QByteArray("name=Doris\r\nShowSuns\r\nShowScores\r\nHideShadow\r\n"
                                            "NormalMode\r\nContinue\r\nConfirm\r\nPlayers: 0\r\n"));
    }

    void settingsRoundTripWithACommaInTheName() {
        {
            auto w = std::make_unique<BoardWindow>();
            w->StartUpFromFiles();
            Show(*w);
            {
                // The comma checks that the name is written and read back whole, not split at the
                // comma.
                DialogAnswerer answer(true, QStringLiteral("Smith, Jr."));
                ClickMenu(*w, "changeName");
                QCOMPARE(answer.texts, QStringList{QStringLiteral("What is your name?")});
            }
            QCOMPARE(Label(*w, "pName", 1)->caption(), QStringLiteral("Smith, Jr."));
            // Each click flips an option: Easy Mode on, scores off, background tiles on, Confirm
            // skipped.
            for (const char* item : {"EasyMode", "ShowScores", "ShowShadow", "SkipConfirm"}) {
                ClickMenu(*w, item);
            }
            // The four-player game started here is what Players: 4 records.
            Key(*w, Qt::Key_F4);
            DialogAnswerer ok(true);
            // Exit asks first. The accepting answerer is made before the menu click because the
            // box opens inside it.
            ClickMenu(*w, "mnuExit");  // asks, then closes and writes the file
            QCOMPARE(ok.texts, QStringList{QStringLiteral("Are you sure you wish to exit?")});
            QVERIFY(!w->isVisible());
        }
        QFile file(QStringLiteral("ujo.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("name=Smith, Jr.\r\nShowSuns\r\nHideScores\r\nShowShadow\r\n"
                            "EasyMode\r\nContinue\r\nSkipConfirm\r\nPlayers: 4\r\n"));
        file.close();
        auto again = std::make_unique<BoardWindow>();
        again->StartUpFromFiles();
        Show(*again);
        QCOMPARE(Label(*again, "pName", 1)->caption(), QStringLiteral("Smith, Jr."));
        QCOMPARE(again->game().Difficulty, 0.55f);
        // The player count read from the file comes back as NetPlayers.
        QCOMPARE(int(again->game().NetPlayers), 4);
        QVERIFY(!again->Action(QStringLiteral("ShowScores"))->isChecked());
        QVERIFY(again->Action(QStringLiteral("SkipConfirm"))->isChecked());
        QVERIFY(!again->Action(QStringLiteral("SkipContinue"))->isChecked());
    }

    void aGameClosedMidwayPlaysOnWithTheSameDraws() {
        // The game played without a break is the reference. It is driven to its end with Continues
        // skipped.
        auto unbroken = NewWindow();
        ClickMenu(*unbroken, "SkipContinue");
        Key(*unbroken, Qt::Key_F4);
        DriveToTheEnd(*unbroken);
        QCOMPARE(int(unbroken->game().GameState), 13);
        unbroken->close();
        // A finished game leaves no kept game behind once the window closes.
        QVERIFY(!QFile::exists(ujoui::SavedGamePath()));  // a finished game is not kept

        ujo::Board boardAtClose;
        std::uint64_t generatorAtClose = 0;
        {
            auto broken = NewWindow();
            ClickMenu(*broken, "SkipContinue");
            Key(*broken, Qt::Key_F4);
            // Every one of the 40 steps must succeed, so the game is still going when the window
            // closes.
            for (int step = 0; step < 40; ++step) QVERIFY(ujoui::DriveStep(*broken));
            QVERIFY(ujo::save::GameInProgress(broken->game()));
            // The board and the random generator's state are recorded at the moment of closing.
            // Both must come back exactly.
            boardAtClose = broken->game().board;
            generatorAtClose = broken->game().Rnd.State();
            broken->close();
        }
        QVERIFY(QFile::exists(ujoui::SavedGamePath()));

        // The next start reads settings that loaded the weights of another player count.
        WriteFile(QStringLiteral("ujo.ini"), "name=Doris\r\nSkipContinue\r\nPlayers: 3\r\n");
        auto restored = std::make_unique<BoardWindow>();
        restored->StartUpFromFiles();
        Show(*restored);
        ujo::Game& g = restored->game();
        // The board comes back just as it was, status line included.
        QVERIFY(g.board == boardAtClose);
        QCOMPARE(g.Rnd.State(), generatorAtClose);
        QCOMPARE(int(g.NetPlayers), 4);
        QCOMPARE(g.LotWeights, unbroken->game().LotWeights);
        QVERIFY(Shown(*restored, "Box4") && !Shown(*restored, "Box5"));
        QCOMPARE(Label(*restored, "status")->caption(),
                 QString::fromStdString(boardAtClose.status.caption));
        // The file stays on disk while the restored game is played.
        QVERIFY(QFile::exists(ujoui::SavedGamePath()));  // kept until the game is over

        DriveToTheEnd(*restored);
        QCOMPARE(int(g.GameState), 13);
        // Everything after the header must match the unbroken game, and so must the scores. That
        // shows the restored game used the same draws from the kept generator.
        QCOMPARE(HistoryAfterHeader(g), HistoryAfterHeader(unbroken->game()));
        QCOMPARE(g.Score, unbroken->game().Score);
        // FlushFiles waits for the disk writes, so the check that the file is gone sees the final
        // state.
        restored->FlushFiles();
        QVERIFY(!QFile::exists(ujoui::SavedGamePath()));
    }

    void aNewGameDropsTheKeptGame() {
        {
            auto w = NewWindow();
            // The three-player game is kept when the window closes.
            Key(*w, Qt::Key_F3);
            w->close();
        }
        QVERIFY(QFile::exists(ujoui::SavedGamePath()));
        auto w = std::make_unique<BoardWindow>();
        w->StartUpFromFiles();
        Show(*w);
        // The kept three-player game comes back on start.
        QCOMPARE(int(w->game().NumPlayers), 3);
        DialogAnswerer ok(true);
        Key(*w, Qt::Key_F5);
        QCOMPARE(ok.texts,
                 QStringList{QStringLiteral("Are you sure you wish to end the current game?")});
        // The game kept from now on is the new one.
        w->FlushFiles();
        const QByteArray kept = ReadFile(ujoui::SavedGamePath());
        ujo::Game g;
        ujo::StartUp(g, nullptr, 1);
        // LoadGameText gives a false value when loading succeeds, so the check expects false. The
        // kept file now holds the new five-player game.
        QVERIFY(!ujo::save::LoadGameText(g, std::string_view(kept.constData(), kept.size())));
        QCOMPARE(int(g.NumPlayers), 5);
    }

    void aFailedSaveIsReported() {
        // A file where the data folder should be: the folder cannot be made.
        QTemporaryDir home;
        // A plain file named ujo sits where the data folder needs a folder, so the folder cannot
        // be made.
        WriteFile(home.path() + QStringLiteral("/ujo"), "in the way");
        // The test's own data folder is restored at the end, so later tests keep their own path.
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        {
            auto w = NewWindow();
            Key(*w, Qt::Key_F3);
            DialogAnswerer ok(true);
            // The close itself tries to save. The message box it opens is answered inside this
            // call.
            w->close();
            QCOMPARE(ok.texts.size(), 1);
            QVERIFY(ok.texts[0].startsWith(QStringLiteral("The game could not be saved")));
        }
        // The environment is restored only when the block above has not already returned after a
        // failure.
        qputenv("XDG_DATA_HOME", before);
    }

    void aDamagedSaveIsSetAsideWithAMessage_data() {
        QTest::addColumn<QString>("damage");
        for (const char* d :
             {"truncated", "garbage", "empty", "another version", "state out of range",
              "too many tiles", "suns not the dealt set", "a control moved"}) {
            QTest::newRow(d) << QString::fromLatin1(d);
        }
    }
    void aDamagedSaveIsSetAsideWithAMessage() {
        QFETCH(QString, damage);
        std::string good;
        {
            auto w = NewWindow();
            Key(*w, Qt::Key_F3);
            // Ten steps of play give the saved text a game under way. The results of the steps are
            // not checked.
            for (int step = 0; step < 10; ++step) ujoui::DriveStep(*w);
            good = ujo::save::SaveGameText(w->game());
        }
        ujo::save::Json j = ujo::save::Json::parse(good);
        ujo::save::Json& record = j["record"];
        QByteArray bytes;
        if (damage == "truncated") {
            // The last 100 characters are cut off, so the JSON is incomplete.
            bytes = QByteArray::fromStdString(good.substr(0, good.size() - 100));
        } else if (damage == "garbage") {
            // Sixteen bytes that are not JSON.
            bytes = QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\x00 garbage", 16);
        } else if (damage == "empty") {
            bytes = QByteArray();
        } else {
            // Each change below keeps the text valid JSON, so only the checks on the values can
            // refuse it.
            if (damage == "another version") j["version"] = 99;
            if (damage == "state out of range") record["GameState"] = 14;
            if (damage == "too many tiles") record["Tiles"][0][0] = 30;
            // The sun on the block is made a copy of one of the dealt suns, so that sun appears
            // twice.
            if (damage == "suns not the dealt set") record["SunOnBlock"] = record["Suns"][3][0];
            if (damage == "a control moved") j["board"]["confirm"]["top"] = 0;
            bytes = QByteArray::fromStdString(j.dump());
        }
        WriteFile(ujoui::SavedGamePath(), bytes);

        auto w = std::make_unique<BoardWindow>();
        {
            DialogAnswerer ok(true);
            w->StartUpFromFiles();
            // The file is moved aside during start-up, before the window is shown.
            QVERIFY(!QFile::exists(ujoui::SavedGamePath()));  // set aside at once
            w->show();
            // The message is shown only once the window appears, so it is awaited with QTRY.
            QTRY_COMPARE(ok.texts.size(), 1);
            QVERIFY(ok.texts[0].startsWith(QStringLiteral("The saved game could not be read")));
            QVERIFY(ok.texts[0].contains(ujoui::SavedGamePath() + QStringLiteral(".bad")));
            QCOMPARE(ok.titles, QStringList{QStringLiteral("Ujo")});
        }
        Show(*w);
        // The set-aside file holds the damaged bytes unchanged.
        QCOMPARE(ReadFile(ujoui::SavedGamePath() + QStringLiteral(".bad")), bytes);
        // No player is current, and the board shows the same four controls as a fresh start.
        QCOMPARE(int(w->game().CurPlayer), 0);
        QCOMPARE(ShownOnBoard(*w), (QStringList{"Image1", "StartHint", "StatusLine", "status"}));
        Key(*w, Qt::Key_F3);  // and play starts as usual
        QCOMPARE(int(w->game().NumPlayers), 3);
    }

    void showHistoryFromTheGameMenu() {
        auto w = NewWindow();
        QAction* item = w->Action(QStringLiteral("ShowHistory"));
        // Show History cannot be used before a game has begun.
        QVERIFY(item && !item->isEnabled());
        QMenu* game = w->menuBar()->findChild<QMenu*>(QStringLiteral("menuGame"));
        QStringList order;
        // Separators appear as "-" so the order of the groups is checked as well.
        for (QAction* a : game->actions()) order << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(order, (QStringList{"new3PG", "new4PG", "new5PG", "-", "TakeBack", "Redo", "-",
                                     "AnalysePosition", "ReviewGame", "ReviewStoredGame",
                                     "Statistics", "-", "ShowHistory", "-", "mnuExit"}));
        // The ampersand marks H as the access key.
        QCOMPARE(item->text(), QStringLiteral("Show &History"));
        Key(*w, Qt::Key_F3);
        QVERIFY(item->isEnabled());
        ClickMenu(*w, "ShowHistory");
        ujoui::HistoryWindow* h = w->historyWindow();
        QVERIFY(h && h->isVisible());
        QCOMPARE(h->historyText(),
                 QString::fromStdString(w->game().History).replace(QStringLiteral("\r\n"), "\n"));
        QTest::mouseClick(h->closeButton(), Qt::LeftButton);
        ClickMenu(*w, "ShowScores");
        // Turning Display Scores off disables Show History, and turning it on again enables it.
        QVERIFY(!item->isEnabled());
        ClickMenu(*w, "ShowScores");
        QVERIFY(item->isEnabled());
    }

    // A write refused halfway (the file-size limit stands in for a full disk): the old file stays
    // byte for byte and one box tells the player why.
    void settingsWriteFailureKeepsTheOldFileAndTellsThePlayer() {
        const QByteArray old(
            "name=Zoe\r\nHideSuns\r\nShowScores\r\nHideShadow\r\nEasyMode\r\n"
            "Continue\r\nConfirm\r\nPlayers: 4\r\n");
        {
            QFile file(QStringLiteral("ujo.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        auto w = std::make_unique<BoardWindow>();
        w->StartUpFromFiles();
        Show(*w);
        // The old file sets Easy Mode, so choosing Normal changes the settings.
        ClickMenu(*w, "Normal");
        // An option is written as it changes; the write that fails is the one at close.
        w->FlushFiles();
        const QByteArray written = ReadFile(QStringLiteral("ujo.ini"));
        // The flushed file holds the change. It is the file that must survive the failed write
        // below.
        QVERIFY(written.contains("NormalMode") && written != old);
        DialogAnswerer ok(true);
        rlimit limit{};
        // The current limits are kept so they can be put back just after the close.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        // Under POSIX, a process writing past its file-size limit gets SIGXFSZ, which ends it by
        // default. Ignored, the signal leaves the write to fail with EFBIG.
        const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        // Eight bytes are too few for any settings file, so the write at close fails partway.
        limit.rlim_cur = 8;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        // The close writes the settings, and its failure box is answered inside this call.
        w->close();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldSignal);
        QCOMPARE(ok.texts.size(), 1);
        QCOMPARE(ok.titles, QStringList{QStringLiteral("Ujo")});
        QVERIFY2(ok.texts[0].contains(QStringLiteral("could not be saved")),
                 qPrintable(ok.texts[0]));
        // The message carries the system's own text for EFBIG, so the player learns the reason.
        QVERIFY2(ok.texts[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(ok.texts[0]));
        QFile file(QStringLiteral("ujo.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is byte for byte what was flushed before.
        QCOMPARE(file.readAll(), written);
        // No temporary or partial file is left beside ujo.ini.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("ujo.ini")});
    }

    // Started as the program starts, from its files: a cancelled exit writes none of them (the
    // disk writer is waited for, so that a late write cannot slip past the check).
    void exitCancelledKeepsTheWindow() {
        auto w = FromFiles();
        // The window from FromFiles must exist.
        QVERIFY(w);
        DialogAnswerer cancel(false);
        ClickMenu(*w, "mnuExit");
        QCOMPARE(cancel.texts.size(), 1);
        QVERIFY(w->isVisible());
        // Waiting for the disk writer means a write still pending would already have landed when
        // the check runs.
        w->FlushFiles();
        QVERIFY(!QFile::exists(QStringLiteral("ujo.ini")));
    }

    // The board scales uniformly with the window and is centred in it; every control keeps its
    // place on the board to within a pixel.
    void boardScalesWithTheWindow_data() {
        QTest::addColumn<QSize>("board");  // the area below the menu bar
        // Each row gives the area below the menu bar. Natural is the board's own size, at scale 1.
        QTest::newRow("natural") << QSize(869, 671);
        QTest::newRow("wide, letterboxed left and right") << QSize(1600, 760);
        QTest::newRow("tall, letterboxed above and below") << QSize(620, 900);
        QTest::newRow("small") << QSize(580, 440);
    }
    void boardScalesWithTheWindow() {
        QFETCH(QSize, board);
        auto w = NewWindow();
        Key(*w, Qt::Key_F4);
        // The menu bar's height is added, so the area below it gets the size the row names.
        w->resize(board + QSize(0, w->menuBar()->height()));
        QWidget* area = w->centralWidget();
        QTRY_COMPARE(area->size(), board);
        // The smaller ratio wins. For 1600 by 760: 1600 / 869 ≈ 1.84 and 760 / 671 ≈ 1.13, so s ≈
        // 1.13, the board is about 984 by 760, and about 308 pixels are left on each side.
        const double s = std::min(board.width() / 869.0, board.height() / 671.0);
        QCOMPARE(w->BoardScale(), s);
        const QRect b = w->Board()->geometry();
        QVERIFY(std::abs(b.width() - 869 * s) <= 1 && std::abs(b.height() - 671 * s) <= 1);
        // Centring: the board's left edge lies halfway into the spare width, and its top halfway
        // into the spare height, each to within one pixel.
        QVERIFY(std::abs(b.left() - (board.width() - b.width()) / 2.0) <= 1);
        QVERIFY(std::abs(b.top() - (board.height() - b.height()) / 2.0) <= 1);
        int checked = 0;
        ForEachControl(*w, [&](const QString& name, const ujo::Control& c, QWidget* widget) {
            QVERIFY2(widget, qPrintable(name));
            const QRect g = widget->geometry();
            // All four edges of each widget are compared with the model's rectangle scaled by s,
            // each allowed one pixel for rounding.
            const double edges[4][2] = {{double(g.left()), c.left * s},
                                        {double(g.top()), c.top * s},
                                        {double(g.left() + g.width()), (c.left + c.width) * s},
                                        {double(g.top() + g.height()), (c.top + c.height) * s}};
            for (const auto& e : edges) {
                QVERIFY2(std::abs(e[0] - e[1]) <= 1.0,
                         qPrintable(QStringLiteral("%1 at %2").arg(name).arg(e[0])));
            }
            ++checked;
        });
        // More than 250 controls must have been checked, so a control list that came back nearly
        // empty cannot pass.
        QVERIFY(checked > 250);
        // The buttons' texts grow and shrink with the board.
        QCOMPARE(w->Control(QStringLiteral("confirm"))->font().pixelSize(),
                 std::max(1, qRound(16 * s)));
        // Once the size stays put, pictures are drawn from their art at the new size, not
        // stretched from an old drawing.
        QTRY_VERIFY(!w->Resizing());
        QWidget* track = w->Control(QStringLiteral("BlockImages"), 9);
        // The one-pixel border is left out, so only the picture itself is compared.
        const QRect inner = track->rect().adjusted(1, 1, -1, -1);
        const qreal dpr = track->devicePixelRatioF();
        const QImage drawn =
            track->grab(inner).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The art is drawn fresh at the widget's size and pixel ratio, over white, as the
        // reference.
        QImage art(inner.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        art.setDevicePixelRatio(dpr);
        art.fill(Qt::white);
        {
            QPainter p(&art);
            p.drawPixmap(0, 0, ujoui::ArtPixmap({ujo::Pic::Track, 0}, inner.size(), dpr));
        }
        // Only the middle half in each direction is compared, so edge pixels that differ by
        // rounding cannot fail the check.
        const QRect middle(art.width() / 4, art.height() / 4, art.width() / 2, art.height() / 2);
        QCOMPARE(drawn.copy(middle), art.copy(middle));
    }

    // A long status message wraps over more lines instead of being cut, at a size that stays
    // legible; the window does not shrink below the size where the board can be read.
    void statusLineWrapsAndTheWindowKeepsAReadableSize() {
        auto w = HumanToMove(3, 'B');
        // A size far too small: the window holds its minimum instead of shrinking the board below
        // a scale of 0.65.
        w->resize(100, 80);
        QTRY_VERIFY(w->BoardScale() < 0.7);
        QVERIFY(w->BoardScale() >= 0.65);
        // 869 × 0.65 ≈ 565 pixels wide, and 671 × 0.65 ≈ 436 pixels high below the menu.
        QVERIFY(w->width() >= qRound(869 * 0.65) && w->centralWidget()->height() >= 436);
        ujoui::ControlWidget* status = Label(*w, "status");
        // The one-line geometry is kept to check that a short message brings it back.
        const QRect oneLine = status->geometry();
        const std::string words =
            "Doris has drawn a Pharaoh tile, and the block now holds eight tiles, so the next "
            "player must call an auction. Double-click a sun to bid it, or press Pass.";
        w->game().board.status.caption = words + " " + words;
        w->Sync();
        // The whole message is shown, with nothing cut off.
        QCOMPARE(status->shownText(), QString::fromStdString(words + " " + words));
        QVERIFY(status->geometry().height() > oneLine.height() / 2);
        QVERIFY(status->geometry().top() < w->Board()->height() - oneLine.height() / 2);
        // The status line grows upward from the board's bottom edge, which stays in place.
        QCOMPARE(status->geometry().bottom(), w->Board()->height() - 1);
        // Scaled, the letters stay at least 11 pixels high.
        QVERIFY(status->textFont().pixelSize() * w->BoardScale() >= 11);
        // Ink taller than one and a half lines of the font shows that the text wrapped.
        QVERIFY(status->textInkRect().height() > 1.5 * status->textFont().pixelSize());
        w->game().board.status.caption = "Short again.";
        w->Sync();
        QCOMPARE(status->geometry(), oneLine);
    }

    // The window opens inside the screen, at the board's own size where it fits; maximised it
    // fills the screen with the whole board. Also run at twice the scale, where a 1920 x 1080
    // screen is 960 x 540 of the board's pixels.
    void startsInsideTheScreen() {
        auto w = NewWindow();
        // The available area leaves out panels and docks that the window must not cover.
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(screen.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())));
        // Room is left for the frame: 16 pixels across, and 48 plus the menu bar down. The scale
        // never goes above 1. With a 1920 by 1080 screen at twice the scale the area is 960 by
        // 540, and with a 30-pixel menu bar (540 − 48 − 30) / 671 ≈ 0.69 is the scale.
        const double fits = std::min({1.0, (screen.width() - 16) / 869.0,
                                      (screen.height() - 48 - w->menuBar()->height()) / 671.0});
        QVERIFY(std::abs(w->BoardScale() - fits) < 0.01);
        w->showMaximized();
        // Maximised, the board scales up beyond that first fit.
        QTRY_VERIFY(w->isMaximized() && w->BoardScale() > fits);
        const QRect board(w->Board()->mapToGlobal(QPoint(0, 0)), w->Board()->size());
        QVERIFY(screen.contains(board));
        Key(*w, Qt::Key_F11);  // full screen, and back
        QTRY_VERIFY(w->isFullScreen());
        // Full screen leaves no frame, so the menu bar and the board area together fill the
        // screen's whole height.
        QTRY_COMPARE(w->centralWidget()->height() + w->menuBar()->height(),
                     w->screen()->geometry().height());
        Key(*w, Qt::Key_F11);
        QTRY_VERIFY(!w->isFullScreen());
    }

    // Key k bids the k-th sun shown in the human's row: with four or five players the row has
    // three suns, and the fourth key beeps and does nothing.
    void keysOneToFourBid_data() {
        QTest::addColumn<int>("players");
        QTest::newRow("three") << 3;
        QTest::newRow("four") << 4;
        QTest::newRow("five") << 5;
    }
    void keysOneToFourBid() {
        QFETCH(int, players);
        // A drawn Ra: the human bids first, and any of his suns beats the block's.
        auto w = HumanToMove(players, 'A');
        ujo::Game& g = w->game();
        const int first = ujo::FirstSunSlot(g);
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QCOMPARE(int(g.GameState), 4);
        // Qt's key codes for the digits are named one by one, so the k-th key can be looked up.
        const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
        for (int k = 1; k <= 4; ++k) {
            Key(*w, keys[k - 1]);
            // With four or five players the first slot is 2, so keys 1 to 3 bid slots 2 to 4 and
            // key 4 would be slot 5, which does not exist.
            const int slot = first + k - 1;
            if (slot > 4) {
                // The key that names no sun leaves the auction as it was.
                QCOMPARE(int(g.GameState), 4);
                continue;
            }
            QCOMPARE(int(g.GameState), 5);
            QCOMPARE(Label(*w, "SunNumbers", 0)->caption(), QString::number(g.Suns(slot, 1)));
            // Cancel takes each bid back, so the next key bids from the same auction.
            ujoui::ClickWidget(*w, "button1");  // Cancel
            QCOMPARE(int(g.GameState), 4);
        }
    }

    void tabMovesBetweenEnabledButtons() {
        auto w = HumanToMove(3, 'B');
        QWidget* button1 = w->Control(QStringLiteral("button1"));
        QWidget* button2 = w->Control(QStringLiteral("button2"));
        QWidget* confirm = w->Control(QStringLiteral("confirm"));
        QVERIFY(!confirm->isEnabled());
        button1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button2);
        // The disabled Confirm is skipped, and the focus goes round to the first button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // past the disabled Confirm
        QCOMPARE(QApplication::focusWidget(), button1);
        // Space presses a focused button, which here chooses Draw.
        QTest::keyClick(button1, Qt::Key_Space);  // Draw, from the keyboard
        QVERIFY(confirm->isEnabled());
        button2->setFocus();
        QTest::keyClick(button2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), confirm);
        // Space on Confirm does nothing: the block is still empty.
        QTest::keyClick(confirm, Qt::Key_Space);  // Confirm wants a deliberate key
        QCOMPARE(w->game().Block, std::string());
        QTest::keyClick(confirm, Qt::Key_Return);
        // Return confirms, and the B tile is drawn.
        QCOMPARE(w->game().Block, std::string("B"));
    }

    // Space pressed again and again from a Continue prompt goes through the prompts and stops
    // where the human must decide: there it changes nothing, so it never draws or passes.
    void spaceRepeatedFromAContinuePromptNeverDecides() {
        auto w = HumanToMove(3, 'B');
        ujo::Game& g = w->game();
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(Shown(*w, "continue"));
        // The Continue button takes the focus as soon as it appears, so Space reaches it without a
        // click.
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("continue")));
        int idle = 0;
        for (int press = 0; press < 200 && idle < 5; ++press) {
            // The state is taken before the press. A press counts as idle only when no Continue
            // was shown, that is when the human himself had to decide.
            const bool waiting = !Shown(*w, "continue");
            const std::string history = g.History;
            const int state = g.GameState;
            QWidget* target = QApplication::focusWidget();
            // Space goes to the focused widget, or to the window when nothing has the focus.
            QTest::keyClick(target ? target : w.get(), Qt::Key_Space);
            if (!waiting) continue;
            ++idle;
            // An idle press must leave both the history and the state unchanged.
            QCOMPARE(g.History, history);
            QCOMPARE(int(g.GameState), state);
        }
        // Five idle presses must be reached within 200, so the presses did stop at a decision.
        QCOMPARE(idle, 5);
        QVERIFY(g.GameState == ujo::state::Turn || g.GameState == ujo::state::Auction);
    }

    // An open Game History follows the game through its epochs, and can be made larger.
    void anOpenHistoryStaysCurrentAndResizes() {
        auto w = NewWindow();
        Key(*w, Qt::Key_F4);
        ClickMenu(*w, "ShowHistory");
        ujoui::HistoryWindow* history = w->historyWindow();
        QVERIFY(history && history->isVisible());
        const QString atStart = history->historyText();
        // The board is activated again, because opening the history window may have taken the
        // activation away.
        w->activateWindow();
        DriveToTheEnd(*w);
        QCOMPARE(int(w->game().GameState), int(ujo::state::GameOver));
        QVERIFY(history->historyText() != atStart);
        // The window follows the game on its own, and ends showing the whole history as displayed
        // text.
        QCOMPARE(history->historyText(), ujoui::DisplayText(w->game().History));
        history->resize(600, 800);
        QCOMPARE(history->size(), QSize(600, 800));
        // The text box widens with the window, and Close stays inside it.
        QCOMPARE(history->findChild<QPlainTextEdit*>()->width(), 600);
        QVERIFY(history->closeButton()->geometry().bottom() < 800);
    }

    // Options > Full Screen: F11 on every desktop, its check mark following the window.
    void fullScreenFromTheMenuAndF11() {
        auto w = NewWindow();
        QAction* a = w->Action(QStringLiteral("FullScreen"));
        QVERIFY(a && a->isCheckable() && !a->isChecked());
        QVERIFY(a->shortcuts().contains(QKeySequence(Qt::Key_F11)));
        // Besides F11, every key the platform binds to full screen works too.
        for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::FullScreen))
            QVERIFY(a->shortcuts().contains(k));
        Key(*w, Qt::Key_F11);
        QTRY_VERIFY(w->isFullScreen());
        // The check mark follows the window's state, whichever way it was changed.
        QVERIFY(a->isChecked());
        ClickMenu(*w, "FullScreen");
        QTRY_VERIFY(!w->isFullScreen());
        QVERIFY(!a->isChecked());
    }

    void menusHaveAccessKeysAndTheirCaptions() {
        auto w = NewWindow();
        // Objects with no entry here only need a unique access key.
        const std::map<QString, QString> captions = {
            {"new3PG", "New Three Player Game"},
            {"new4PG", "New Four Player Game"},
            {"new5PG", "New Five Player Game"},
            {"mnuExit", "Exit"},
            {"changeName", "Set Player Name"},
            {"EasyMode", "Easy Mode"},
            {"ShowScores", "Display Scores"},
            {"ShowFDSuns", "Display Face-Down Suns"},
            {"ShowShadow", "Show Background Tiles"},
            {"SkipContinue", "Skip Continues"},
            {"SkipConfirm", "Skip Confirmation"},
            {"FullScreen", "Full Screen"},
            {"mnuHelp", "How to play Ujo"},
            {"ShowComposition", "Initial Bag Composition"},
            {"hint", "Hint"},
            {"mnuAbout", "About Ujo"},
        };
        QStringList titles;
        for (QAction* menuAction : w->menuBar()->actions()) {
            titles << menuAction->text();
            QSet<QChar> keys;
            for (QAction* a : menuAction->menu()->actions()) {
                if (a->isSeparator()) continue;
                const QString text = a->text();
                // The first ampersand marks the access key, which must be followed by a character.
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
                // Access keys are compared without case, so "&a" and "&A" in one menu would clash.
                const QChar key = text.at(amp + 1).toLower();
                QVERIFY2(!keys.contains(key), qPrintable(text));
                keys.insert(key);
                auto it = captions.find(a->objectName());
                if (it != captions.end())
                    QCOMPARE(QString(text).remove(QLatin1Char('&')), it->second);
            }
        }
        QCOMPARE(titles, (QStringList{"&Game", "&Options", "&Help"}));
        QCOMPARE(w->Action(QStringLiteral("mnuExit"))->text(), QStringLiteral("E&xit"));
        DialogAnswerer cancel(false);
        // Ctrl+Q asks as Exit does. The refusal keeps the window.
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(cancel.texts, QStringList{QStringLiteral("Are you sure you wish to exit?")});
        QVERIFY(w->isVisible());
    }

    // Every control tells a screen reader what it is, and what its tool tip or caption says.
    void accessibleNamesAndDescriptions() {
        auto w = HumanToMove(3, 'B');
        // Every control has a name. A control with a tool tip gives that text as its description,
        // in displayed form.
        ForEachControl(*w, [&](const QString& name, const ujo::Control& c, QWidget* widget) {
            QVERIFY2(!Accessible(widget, QAccessible::Name).isEmpty(), qPrintable(name));
            const QString description = Accessible(widget, QAccessible::Description);
            QVERIFY2(!description.isEmpty(), qPrintable(name));
            if (!c.tooltip.empty()) {
                QCOMPARE(description, ujoui::DisplayText(c.tooltip));
            }
        });
        ujo::Game& g = w->game();
        // A tile's name gives the holder, the kind of tile and the count.
        QCOMPARE(Accessible(w->Control("tile", 1), QAccessible::Name),
                 QStringLiteral("Doris: Pharaoh, 1 tile"));
        QCOMPARE(Accessible(w->Control("tile", ujo::TNums(2, 11)), QAccessible::Name),
                 QStringLiteral("Anna: Monument (Obelisk), 1 tile"));
        const QString sun = QString::number(g.Suns(4, 1));
        // Sun names give the holder and the number.
        QCOMPARE(Accessible(w->Control("SunNumbers", 4), QAccessible::Name),
                 QStringLiteral("Doris: sun ") + sun);
        QCOMPARE(Accessible(w->Control("SunTiles", 4), QAccessible::Description),
                 QString::fromStdString(g.TileTip(24)));
        QCOMPARE(Accessible(w->Control("button1"), QAccessible::Name), QStringLiteral("Draw"));
        // Score labels are plain text to a screen reader, tile pictures are graphics.
        QCOMPARE(QAccessible::queryAccessibleInterface(w->Control("pScore", 1))->role(),
                 QAccessible::StaticText);
        QCOMPARE(QAccessible::queryAccessibleInterface(w->Control("tile", 1))->role(),
                 QAccessible::Graphic);
        QCOMPARE(Accessible(w->Control("pName", 2), QAccessible::Name),
                 QStringLiteral("Player 2: Anna"));
        // The names follow the model: a drawn tile names its block slot.
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        // After the draw, block slot 1 is named for the tile on it.
        QCOMPARE(Accessible(w->Control("BlockImages", 1), QAccessible::Name),
                 QStringLiteral("Block slot 1: Pharaoh"));
        QCOMPARE(Accessible(w->Control("status"), QAccessible::Name),
                 QStringLiteral("Doris has drawn a Pharaoh tile."));
        QCOMPARE(Accessible(w->Control("BlockImages", 1), QAccessible::Description),
                 QString::fromStdString(g.TileTip(2)));
    }

    // Discards and a God exchange from the keyboard: the arrow keys move the cursor over the
    // human's tiles and the block, Enter acts there.
    void discardAndGodExchangeByKeyboard() {
        auto w = HumanOwesADiscard();
        ujo::Game& g = w->game();
        // The board takes the focus first, so that the arrow key goes to it.
        w->Board()->setFocus();
        QTest::keyClick(w->Board(), Qt::Key_Down);  // the cursor appears on the first piece
        QVERIFY(qobject_cast<ujoui::ControlWidget*>(QApplication::focusWidget()));
        QVERIFY(EnterOnPiece(*w, "tile", 6));
        QCOMPARE(int(g.Tiles(6, 1)), 1);
        // The name follows the count: one Art tile is left.
        QCOMPARE(Accessible(QApplication::focusWidget(), QAccessible::Name),
                 QStringLiteral("Doris: Civilization (Art), 1 tile"));
        QVERIFY(EnterOnPiece(*w, "BlockImages", 1));  // take it back
        QCOMPARE(int(g.Tiles(6, 1)), 2);
        QVERIFY(EnterOnPiece(*w, "tile", 6));
        QVERIFY(PressByKeyboard(*w, "confirm"));
        // Confirm by keyboard ends the Discard state.
        QVERIFY(g.GameState != ujo::state::Discard);

        auto god = HumanToMove(3, 'B');
        ujo::Game& h = god->game();
        // The second game gives the human one God and two block tiles, and the exchange takes the
        // first one, a B.
        h.Tiles(ujo::kGod, 1) = 1;
        ujo::RefreshHolding(h, 1, ujo::kGod);
        h.Block = "BC";
        ujo::RedrawBlock(h);
        god->Sync();
        const int pharaohs = h.Tiles(ujo::TypeOfLetter('B'), 1);
        QVERIFY(GodExchangeByKeyboard(*god));
        QCOMPARE(int(h.Tiles(ujo::kGod, 1)), 0);
        // The exchange gives up the God and brings the human one more tile of B's type.
        QCOMPARE(int(h.Tiles(ujo::TypeOfLetter('B'), 1)), pharaohs + 1);
    }

    // A whole seeded game by keyboard alone, from the new game to Show History: keys bid for
    // the lots with Gods, civilization tiles or an Unrest, so that the game has God exchanges
    // and civilization tiles given up to an Unrest, all from the keyboard.
    void aWholeGameByKeyboardAlone() {
        auto w = NewWindow();
        // The seed is set before F3 so that the game's draws are those of the chosen seed.
        w->game().Rnd.Seed(kKeyboardGameSeed);
        Key(*w, Qt::Key_F3);
        ujo::Game& g = w->game();
        KeyboardPlay play;
        // The loop runs until KeyboardStep finds nothing to do, at most 3000 steps. The state is
        // checked after it.
        for (int step = 0; step < 3000 && KeyboardStep(*w, play); ++step) {
        }
        QCOMPARE(int(g.GameState), int(ujo::state::GameOver));
        // The counts are printed so a change of seed can be judged.
        qInfo("keyboard game: %d bids, %d God exchanges, %d discards (%d to an Unrest)", play.bids,
              play.godExchanges, play.discards, play.unrestDiscards);
        QVERIFY(play.bids >= 1);
        QVERIFY(play.godExchanges >= 1);
        QVERIFY(play.unrestDiscards >= 1);
        QVERIFY(PressByKeyboard(*w, "continue"));  // Show History
        QVERIFY(w->historyWindow() && w->historyWindow()->isVisible());
    }

    // A screen reader meets each thing on the board once: a sun or a tile through its picture
    // (its number is hidden), nothing a turn button lies over, and each description its own.
    void oneAccessibleObjectPerBoardItem() {
        auto w = HumanToBid();
        // A control is heard when it is shown and its interface does not flag it invisible.
        const auto heard = [](QWidget* x) {
            return x->isVisible() && !QAccessible::queryAccessibleInterface(x)->state().invisible;
        };
        // The sun picture speaks for the sun, while the number over it stays silent.
        QVERIFY(heard(w->Control("SunTiles", 4)) && !heard(w->Control("SunNumbers", 4)));
        QVERIFY(heard(w->Control("BlockImages", 0)) && !heard(w->Control("SunOnBlockNumber")));
        // Each name maps to the first control that said it, so any repeat reports both controls.
        QMap<QString, QString> spoken;  // name -> the control that says it
        QStringList twice;
        for (QWidget* c : w->Board()->findChildren<ujoui::ControlWidget*>()) {
            if (!heard(c)) continue;
            const QString name = Accessible(c, QAccessible::Name);
            if (spoken.contains(name))
                twice << name + " (" + spoken[name] + ", " + c->objectName() + ")";
            spoken[name] = c->objectName();
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral("; "))));
        for (const char* button : {"button1", "button2", "confirm", "continue"}) {
            QWidget* b = w->Control(QString::fromLatin1(button));
            if (!b->isVisible()) continue;
            for (QWidget* c : w->Board()->findChildren<ujoui::ControlWidget*>()) {
                // A control whose centre lies under a shown turn button must be silent.
                if (b->geometry().contains(c->geometry().center()))
                    QVERIFY2(!heard(c), qPrintable(c->objectName()));
            }
        }
        // With three players key 4 bids slot 4, which holds the top sun.
        Key(*w, Qt::Key_4);  // a bid: the first button is Cancel, described as such
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Cancel"));
        QCOMPARE(Accessible(w->Control("button1"), QAccessible::Description),
                 QStringLiteral("Takes back the chosen action."));
    }

    // Through a whole game the marker is named for the player whose turn it is, and every sun
    // says whether it lies face down or is bid, as the board shows it at that moment.
    void turnAndSunNamesFollowTheGame() {
        auto w = NewWindow();
        Key(*w, Qt::Key_F4);
        const ujo::Game& g = w->game();
        int bids = 0, faceDown = 0;
        for (int step = 0; step < 3000 && g.GameState != 13; ++step) {
            const ujo::Board& b = g.board;
            // The marker's rows are 128 pixels apart. A marker 256 pixels below row 1's top is at
            // row 3.
            const int row = (b.TurnMarker.top - ujo::TurnMarkerTop(1)) / 128 + 1;
            QCOMPARE(Accessible(w->Control("TurnMarker"), QAccessible::Name),
                     QStringLiteral("Turn of ") + QString::fromStdString(b.pName(row).caption));
            for (int p = 1; p <= g.NumPlayers; ++p) {
                // Slots 2 to 4 are the ones shown for every player count.
                for (int slot = 2; slot <= 4; ++slot) {
                    const int i = ujo::SNums(p, slot);
                    const ujo::Control& label = b.SunNumbers(i);
                    const QString name = Accessible(w->Control("SunNumbers", i), QAccessible::Name);
                    // The label's colour tells the sun's state: red for bid, grey for face down.
                    const bool bid = label.fore == ujo::kRed, down = label.fore == ujo::kGrey;
                    QVERIFY2(name.endsWith(QStringLiteral(", bid")) == bid, qPrintable(name));
                    QVERIFY2(name.endsWith(QStringLiteral(", face down")) == down,
                             qPrintable(name));
                    bids += bid;
                    faceDown += down;
                }
            }
            // The track's places are named from the record; the board's colours agree.
            for (int i = 0; i <= 9; ++i) {
                const auto fill = b.UjoDot(i).fill;
                // Dark red marks a drawn Ujo tile and white an open place. Any other fill counts
                // as closed.
                const QString state = fill == ujo::kDarkRed ? QStringLiteral("Ujo tile drawn")
                                      : fill == ujo::kWhite ? QStringLiteral("open")
                                                            : QStringLiteral("closed");
                QCOMPARE(Accessible(w->Control("UjoDot", i), QAccessible::Name),
                         QStringLiteral("Ujo track place %1: %2").arg(i + 1).arg(state));
            }
            // The names are checked before each step, so every state along the way is covered.
            if (!ujoui::DriveStep(*w)) break;
        }
        QCOMPARE(g.GameState, 13);
        QVERIFY(bids > 0 && faceDown > 0);
        // With the game over, the marker is named only as a marker.
        QCOMPARE(Accessible(w->Control("TurnMarker"), QAccessible::Name),
                 QStringLiteral("Turn marker"));  // nobody's turn once the game is over
    }

    void longNameIsElidedWithTheWholeNameInItsToolTip() {
        auto w = NewWindow();
        auto* name = Label(*w, "pName", 1);
        QCOMPARE(name->shownText(), QStringLiteral("Doris"));
        // A name that fits needs no tool tip.
        QVERIFY(name->toolTip().isEmpty());
        const QString full = QStringLiteral("Maximiliane Alexandra Josephine von Hohenberg");
        {
            DialogAnswerer answer(true, full);
            ClickMenu(*w, "changeName");
        }
        Key(*w, Qt::Key_F3);
        QCOMPARE(name->caption(), full);
        // The shown name ends in an ellipsis (U+2026). Without that last character it is the start
        // of the full name.
        QVERIFY2(name->shownText().endsWith(QChar(0x2026)), qPrintable(name->shownText()));
        QVERIFY(full.startsWith(name->shownText().chopped(1)));
        QVERIFY(name->toolTip().contains(full));
        // The ink stays within the label's width.
        QVERIFY(name->textInkRect().width() <= name->model().width);
        QCOMPARE(w->game().PlayerName(1), full.toStdString());  // the model keeps it whole
        // A status message with the name is drawn smaller to stay on its one visible line.
        ujo::SetStatus(w->game(), full.toStdString() +
                                      " has drawn a Ujo tile.  Double-click Sun tile to bid.");
        w->Sync();
        auto* status = Label(*w, "status");
        // The status message is shown whole, and its font is shrunk so that the text fits the
        // label's width.
        QCOMPARE(status->shownText(), status->caption());
        QVERIFY(status->textFont().pixelSize() < 21);
        QVERIFY(status->textInkRect().width() <= status->model().width);
        // The ink stays under half of 49 pixels.
        QVERIFY(status->textInkRect().height() < 49 / 2);
    }

    void toolTipsWrapAtAReadableWidth() {
        auto w = NewWindow();
        Key(*w, Qt::Key_F3);
        QWidget* monument = w->Control(QStringLiteral("tile"), 11);
        const QString tip = QString::fromStdString(w->game().TileTip(12));
        // The monument's tip is long enough to need wrapping.
        QVERIFY(tip.size() > 150);
        QCOMPARE(monument->toolTip(), tip);  // the widget keeps the model's text
        // A help event is sent straight to the tile, so no real pointer needs to hover over it.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), monument->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(monument, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ujoui::WrappedToolTip(tip));
        QWidget* label = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // QTipLabel is the class name of Qt's tool tip window, found among the top-level
            // widgets.
            if (top->inherits("QTipLabel") && top->isVisible()) label = top;
        }
        QVERIFY(label);
        const QFontMetrics fm(label->font());
        // The wrapped label is less than half as wide as the tip on a single line, and at least
        // three lines tall.
        QVERIFY2(label->width() < fm.horizontalAdvance(tip) / 2,
                 qPrintable(QString::number(label->width())));
        QVERIFY(label->height() >= 3 * fm.lineSpacing());
        QToolTip::hideText();
    }

    // Two-digit numbers lie inside the sun's disc; the board draws them the same at every scale.
    void sunNumbersFitInsideTheDisc() {
        auto w = HumanToMove(3, 'B');
        ujo::Game& g = w->game();
        // The suns' art: a disc of radius 34 around (49, 49) in a square of 100.
        struct Case {
            const char* label;
            int index;
            const ujo::Control* sun;
        };
        for (const Case& c : {Case{"SunNumbers", 4, &g.board.SunTiles(4)},
                              Case{"SunNumbers", 0, &g.board.SunTiles(0)},
                              Case{"SunOnBlockNumber", -1, &g.board.BlockImages(0)}}) {
            ujo::Control* number = ujo::FindControl(g.board, c.label, c.index);
            const double side = c.sun->width;
            // The disc's centre, 0.49 of the side from the sun's corner, is moved into the number
            // label's own coordinates. With a side of 100 and a label 10 pixels right of the sun,
            // the centre's x is 49 − 10 = 39.
            const QPointF centre(0.49 * side - (number->left - c.sun->left),
                                 0.49 * side - (number->top - c.sun->top));
            // Numbers 1 to 16 take in the one- and two-digit captions.
            for (int n = 1; n <= 16; ++n) {
                number->caption = std::to_string(n);
                w->Sync();
                const QRectF ink = Label(*w, c.label, c.index)->textInkRect();
                // The radius is 0.34 of the side, 34 for a side of 100.
                QVERIFY2(InsideCircle(ink, centre, 0.34 * side),
                         qPrintable(QStringLiteral("%1 on %2").arg(n).arg(c.label)));
            }
        }
    }

    void windowPlaceFileReadsOnlyWhatItWrites_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // This is what WindowPlaceText writes: five keys, each given once.
        QTest::newRow("written") << QByteArray(
                                        "left=10\ntop=20\nwidth=900\nheight=700\nmaximized=1\n")
                                 << true;
        // Line ends, blanks and key order do not matter, and a negative position is allowed.
        QTest::newRow("CR LF, blanks, any order")
            << QByteArray("maximized = 0\r\nheight=700\r\n width=900\r\ntop=-20\r\nleft=10\r\n")
            << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("missing key")
            << QByteArray("left=10\ntop=20\nwidth=900\nheight=700\n") << false;
        QTest::newRow("repeated key")
            << QByteArray("left=10\nleft=10\ntop=20\nwidth=900\nheight=700\nmaximized=0\n")
            << false;
        QTest::newRow("unknown key")
            << QByteArray("left=10\ntop=20\nwidth=900\nheight=700\nmaximized=0\nx=1\n") << false;
        QTest::newRow("no number")
            << QByteArray("left=ten\ntop=20\nwidth=900\nheight=700\nmaximized=0\n") << false;
        QTest::newRow("zero width")
            << QByteArray("left=10\ntop=20\nwidth=0\nheight=700\nmaximized=0\n") << false;
        QTest::newRow("huge") << QByteArray(
                                     "left=10\ntop=20\nwidth=2147483647\nheight=700\nmaximized=0\n")
                              << false;
        QTest::newRow("maximized 2")
            << QByteArray("left=10\ntop=20\nwidth=900\nheight=700\nmaximized=2\n") << false;
        QTest::newRow("binary") << QByteArray("\0\xff\xfe=\n", 5) << false;
    }
    void windowPlaceFileReadsOnlyWhatItWrites() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const std::optional<ujoui::WindowPlace> place = ujoui::ParseWindowPlace(text);
        QCOMPARE(place.has_value(), valid);
        // A parsed place written out and read back comes back equal.
        if (place) QCOMPARE(ujoui::ParseWindowPlace(ujoui::WindowPlaceText(*place)), place);
    }

    void windowComesBackWhereItWas() {
        const QString file = QString::fromLatin1(ujoui::kWindowPlaceFile);
        // The place kept for this screen.
        const auto kept = [&]() -> std::optional<ujoui::WindowPlace> {
            const QScreen* s = QGuiApplication::primaryScreen();
            const auto places = ujoui::ReadWindowPlaces(file);
            const ujoui::WindowPlace* place =
                places ? places->find(ujoui::ScreenKey(s->geometry().size(), s->devicePixelRatio()))
                       : nullptr;
            if (!place) return std::nullopt;
            return *place;
        };
        {
            auto w = std::make_unique<BoardWindow>();
            w->StartUpFromFiles();
            Show(*w);
            // QTRY waits for the window system to apply the geometry before the close records it.
            w->setGeometry(QRect(130, 90, 1100, 800));
            QTRY_COMPARE(w->geometry(), QRect(130, 90, 1100, 800));
            w->close();  // writes the place beside ujo.ini
        }
        QVERIFY(QFile::exists(QStringLiteral("ujo.ini")));
        // The place of a normal window is kept with maximised false.
        QCOMPARE(kept(), (ujoui::WindowPlace{QRect(130, 90, 1100, 800), false}));
        {
            auto w = std::make_unique<BoardWindow>();
            w->StartUpFromFiles();
            Show(*w);
            // The second start comes back at the kept geometry.
            QCOMPARE(w->geometry(), QRect(130, 90, 1100, 800));
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            w->close();
        }
        // Maximising keeps the normal geometry and only sets the maximised flag.
        QCOMPARE(kept(), (ujoui::WindowPlace{QRect(130, 90, 1100, 800), true}));
        auto w = std::make_unique<BoardWindow>();
        w->StartUpFromFiles();
        Show(*w);
        // The third start opens maximised.
        QTRY_VERIFY(w->isMaximized());
        // A file ujo.ini does not know about: its eight lines stay as they were.
        QFile ini(QStringLiteral("ujo.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // ujo.ini keeps its eight lines; the window's place is not added to it.
        QCOMPARE(ini.readAll().count("\r\n"), 8);
    }

    void aDamagedOrStrayWindowPlaceIsIgnored_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("damaged") << QByteArray("left=130\ntop=9");
        // A left edge of 30000 lies beyond any screen.
        QTest::newRow("off every screen")
            << QByteArray("left=30000\ntop=20\nwidth=900\nheight=700\nmaximized=0\n");
    }
    void aDamagedOrStrayWindowPlaceIsIgnored() {
        QFETCH(QByteArray, text);
        QFile file(QString::fromLatin1(ujoui::kWindowPlaceFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // A window started without the file gives the size to expect.
        auto fresh = NewWindow();
        auto w = std::make_unique<BoardWindow>();
        w->StartUpFromFiles();
        Show(*w);
        QCOMPARE(w->size(), fresh->size());
        // The window lies at least partly on the screen and is not maximised.
        QVERIFY(w->screen()->availableGeometry().intersects(w->geometry()));
        QVERIFY(!w->isMaximized());
    }

    void aFailedWindowPlaceWriteIsReported() {
        // A folder with the file's name stands in the way, so the write must fail.
        QVERIFY(QDir().mkdir(QString::fromLatin1(ujoui::kWindowPlaceFile)));  // in its way
        auto w = NewWindow();
        QVERIFY(!w->SaveWindowPlace());
        // Settings are written even though the window place cannot be.
        w->close();  // and closing still writes the settings
        QVERIFY(QFile::exists(QStringLiteral("ujo.ini")));
        // The folder is removed so that later tests can write the file.
        QVERIFY(QDir().rmdir(QString::fromLatin1(ujoui::kWindowPlaceFile)));
    }

  private:
    // The temporary folder lives as long as the test object and is removed with it, along with
    // every file the tests wrote there.
    QTemporaryDir dir_;
};

// QTEST_MAIN makes the application and runs each private slot as a test. The moc file is included
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(UiTest)
#include "ui_test.moc"
