// The board window as a new player meets it, through real key and mouse events: where the
// keyboard's focus is and how it shows, where the window opens on each screen, the one choice of
// difficulty, the human's own row, a second copy of the program, boxes, and the help window.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_save.h"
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

// The widget a key goes to, as the keyboard sends it: the one with the focus, else the window.
QWidget* KeyTarget(BoardWindow& w) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the board window did not become active");
    QWidget* f = QApplication::focusWidget();
    return f ? f : &w;
}

void Press(BoardWindow& w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(w), key, mod);
}

std::unique_ptr<BoardWindow> NewWindow() {
    auto w = std::make_unique<BoardWindow>();
    w->StartUp(nullptr, 7);
    Show(*w);
    return w;
}

// A new three-player game with the human to move, the bag holding only the given letter.
void HumanToMove(BoardWindow& w, char bagLetter) {
    Press(w, Qt::Key_F3);
    w.WaitWhileThinking();
    ujo::Game& g = w.game();
    g.Bag = std::string(150, bagLetter);
    g.Block.clear();
    ujo::ClearBlockSlots(g);
    g.CurPlayer = 1;
    g.GameState = ujo::state::Turn;
    ujo::SetGameState(g);
    w.Sync();
}

// Clicks Continue until the game waits for the human's decision.
void ToADecision(BoardWindow& w) {
    for (int i = 0; i < 50 && w.Control(QStringLiteral("continue"))->isVisible(); ++i)
        ujoui::ClickWidget(w, "continue");
}

// What a Space may not change: the game's course.
struct Course {
    std::string history, block;
    int state;
    std::size_t logged;
    bool operator==(const Course&) const = default;
};
Course CourseOf(const ujo::Game& g) {
    return {g.History, g.Block, g.GameState, g.log.entries.size()};
}

QString ButtonText(BoardWindow& w, const char* name) {
    return qobject_cast<QAbstractButton*>(w.Control(QString::fromLatin1(name)))->text();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colour of the board at a point of its logical pixels, as drawn on the screen.
QColor BoardPixel(const QImage& board, QPoint at) {
    const qreal dpr = board.devicePixelRatio();
    return board.pixelColor(qRound(at.x() * dpr), qRound(at.y() * dpr));
}

QString ScreenKeyHere(const QWidget& w) {
    return ujoui::ScreenKey(w.screen()->geometry().size(), w.screen()->devicePixelRatio());
}

}  // namespace

class FirstUseTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        UseFolder(dir_);
    }
    void init() { RemoveWindowFiles(); }

    // A game brought back at start-up with Skip Confirmation on: a Space draws nothing, since no
    // turn button holds the focus.
    void aSpaceAfterARestartDecidesNothing() {
        WriteFile(QStringLiteral("ujo.ini"), "name=Doris\r\nSkipConfirm\r\n");
        {
            auto first = FromFiles();
            QVERIFY(first);
            Press(*first, Qt::Key_F3);
            ToADecision(*first);
            QVERIFY(ujo::save::GameInProgress(first->game()));
            first->close();
        }
        auto w = FromFiles();
        QVERIFY(w && w->game().board.menu.SkipConfirm.checked);
        QVERIFY(ujo::save::GameInProgress(w->game()));
        const Course before = CourseOf(w->game());
        Press(*w, Qt::Key_Space);
        QVERIFY(CourseOf(w->game()) == before);
        QCOMPARE(QApplication::focusWidget(), w->Board());
    }

    // From the end of a game a new one begins with F3; a Space then draws nothing.
    void f3ThenSpaceFromTheGameOverDecidesNothing() {
        auto w = NewWindow();
        w->Action(QStringLiteral("SkipConfirm"))->trigger();
        w->Action(QStringLiteral("SkipContinue"))->trigger();
        Press(*w, Qt::Key_F3);
        for (int step = 0; step < 3000 && ujoui::DriveStep(*w); ++step) {
        }
        QCOMPARE(int(w->game().GameState), int(ujo::state::GameOver));
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("continue")));
        Press(*w, Qt::Key_F3);
        QVERIFY(!w->Control(QStringLiteral("continue"))->isVisible());
        QVERIFY(ujo::save::GameInProgress(w->game()));
        const Course before = CourseOf(w->game());
        Press(*w, Qt::Key_Space);
        QVERIFY(CourseOf(w->game()) == before);
    }

    // Tab from the board goes to the first turn button, Draw, and a Space presses that one.
    void tabThenSpacePressesDrawNotCallUjo() {
        auto w = NewWindow();
        HumanToMove(*w, 'B');
        Press(*w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("button1")));
        Press(*w, Qt::Key_Space);
        QCOMPARE(int(w->game().GameState), int(ujo::state::ConfirmTurn));
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Draw Tile"));
    }

    // With Expert Opponents a press is played off the window's thread: the focus is placed once
    // the step is done, so Pass, now Cancel, does not keep it for a second Space to cancel.
    void withExpertOpponentsASecondSpaceAfterPassDecidesNothing() {
        auto w = NewWindow();
        w->expertSettings().rollouts = 4;  // a quick search: only where the focus goes matters
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        HumanToMove(*w, 'A');  // a Ra: the auction comes to the human, who may pass
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QCOMPARE(int(w->game().GameState), int(ujo::state::Auction));
        Press(*w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("button1")));
        Press(*w, Qt::Key_Space);  // Pass
        QVERIFY(w->Thinking());
        w->WaitWhileThinking();
        QCOMPARE(int(w->game().GameState), int(ujo::state::ConfirmBid));
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Cancel"));
        QCOMPARE(QApplication::focusWidget(), w->Board());
        Press(*w, Qt::Key_Space);
        w->WaitWhileThinking();
        QCOMPARE(int(w->game().GameState), int(ujo::state::ConfirmBid));
    }

    // After Pass the turn offers Cancel and Confirm: Tab goes on in the board's order, to
    // Confirm, and back again to Cancel.
    void afterPassTheFirstTabIsConfirm() {
        auto w = NewWindow();
        HumanToMove(*w, 'A');  // a Ra: the auction comes to the human, who may pass
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QCOMPARE(int(w->game().GameState), int(ujo::state::Auction));
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Pass"));
        Press(*w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("button1")));
        Press(*w, Qt::Key_Space);  // Pass
        QCOMPARE(int(w->game().GameState), int(ujo::state::ConfirmBid));
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Cancel"));
        Press(*w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("confirm")));
        Press(*w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Control(QStringLiteral("button1")));
    }

    // A box answered gives the focus back to the board, not to a button that would decide.
    void aBoxLeavesNoDecidingButtonFocused() {
        auto w = NewWindow();
        HumanToMove(*w, 'B');
        w->Control(QStringLiteral("button1"))->setFocus();
        {
            BoxAnswerer cancel(false);
            Press(*w, Qt::Key_F3);  // "end the current game?" No.
            QCOMPARE(cancel.texts.size(), 1);
        }
        QCOMPARE(w->focusWidget(), w->Board());
    }

    // Every control that takes the keyboard is ringed, when it has the focus, by a dark line
    // outside a light one: one of the two stands out on any colour under it, at any scale.
    void theFocusMarkIsClearOnEveryControl() {
        auto w = NewWindow();
        HumanToMove(*w, 'B');
        ujoui::ClickWidget(*w, "button1");  // Draw: Confirm is enabled too
        const int tile = ujo::TNums(1, 1);
        const ujo::Control& pharaoh = w->game().board.tile(tile);
        const_cast<ujo::Control&>(pharaoh).visible = true;
        w->Sync();
        for (const char* name : {"button1", "button2", "confirm", "tile"}) {
            QWidget* target =
                w->Control(QString::fromLatin1(name), QByteArray(name) == "tile" ? tile : -1);
            QVERIFY2(target && target->isVisible(), name);
            target->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), target);
            const QImage board = w->Board()->grab().toImage();
            const QRect r = target->geometry();
            const double scale = w->BoardScale();
            const int out = std::max(2, qRound(ujoui::FocusMark::kWidth / 2 * scale));
            for (QPoint dir : {QPoint(0, -1), QPoint(-1, 0), QPoint(0, 1), QPoint(1, 0)}) {
                // From the middle of each edge outwards: light over the edge, dark outside it.
                const QPoint edge = dir.y() < 0   ? QPoint(r.center().x(), r.top())
                                    : dir.y() > 0 ? QPoint(r.center().x(), r.bottom())
                                    : dir.x() < 0 ? QPoint(r.left(), r.center().y())
                                                  : QPoint(r.right(), r.center().y());
                const QColor dark = BoardPixel(board, edge + dir * out);
                const QColor light = BoardPixel(board, edge - dir);
                QVERIFY2(
                    dark.lightness() < 60 && light.lightness() > 200,
                    qPrintable(QStringLiteral("%1: %2 / %3")
                                   .arg(QString::fromLatin1(name), dark.name(), light.name())));
            }
        }
        w->Board()->setFocus();
        QTRY_VERIFY(!w->findChild<ujoui::FocusMark*>()->isVisible());
    }

    // The human's row carries a mark that no computer player's row has.
    void theHumansOwnRowIsMarked() {
        auto w = NewWindow();
        Press(*w, Qt::Key_F3);
        const QImage board = w->Board()->grab().toImage();
        const double s = w->BoardScale();
        const auto at = [&](int row) {
            return QPoint(qRound((184 + 2) * s), qRound((8 + 128 * (row - 1) + 100) * s));
        };
        QCOMPARE(BoardPixel(board, at(1)).rgb(), QColor(ujoui::kOwnRowColor).rgb());
        for (int row : {2, 3}) QVERIFY(BoardPixel(board, at(row)).rgb() != ujoui::kOwnRowColor);
    }

    // Easy Mode, Normal and Expert Opponents: one choice of three in the Options menu, the
    // settings files reading and writing as before.
    void difficultyIsOneChoiceOfThree() {
        {
            auto w = FromFiles();
            QVERIFY(w);
            QAction* easy = w->Action(QStringLiteral("EasyMode"));
            QAction* normal = w->Action(QStringLiteral("Normal"));
            QAction* expert = w->Action(QStringLiteral("ExpertOpponents"));
            QVERIFY(normal);
            QCOMPARE(easy->text(), QStringLiteral("&Easy Mode"));
            QCOMPARE(expert->text(), QStringLiteral("E&xpert Opponents"));
            QVERIFY(easy->actionGroup() && easy->actionGroup() == normal->actionGroup() &&
                    normal->actionGroup() == expert->actionGroup());
            QCOMPARE(easy->actionGroup()->exclusionPolicy(),
                     QActionGroup::ExclusionPolicy::Exclusive);
            // Next to each other, in this order.
            const QList<QAction*> items =
                w->menuBar()->findChild<QMenu*>(QStringLiteral("overOptions"))->actions();
            const qsizetype at = items.indexOf(easy);
            QVERIFY(at >= 0 && at + 2 < items.size());
            QCOMPARE(items[at + 1], normal);
            QCOMPARE(items[at + 2], expert);
            QVERIFY(normal->isChecked() && !easy->isChecked() && !expert->isChecked());
            struct Step {
                const char* item;
                QAction* checked;
                float difficulty;
                bool searches;
            };
            for (const Step& s :
                 {Step{"EasyMode", easy, 0.55f, false},
                  Step{"EasyMode", easy, 0.55f, false},  // stays chosen
                  Step{"ExpertOpponents", expert, 1.0f, true}, Step{"Normal", normal, 1.0f, false},
                  Step{"ExpertOpponents", expert, 1.0f, true},
                  Step{"EasyMode", easy, 0.55f, false}}) {
                ClickMenu(*w, s.item);
                for (QAction* a : {easy, normal, expert}) QCOMPARE(a->isChecked(), a == s.checked);
                QCOMPARE(w->game().Difficulty, s.difficulty);
                QCOMPARE(w->game().expertOpponents, s.searches);
            }
            w->close();
        }
        const QByteArray ini = ReadFile(QStringLiteral("ujo.ini"));
        QVERIFY(ini.contains("\r\nEasyMode\r\n"));
        QCOMPARE(ini.count("\r\n"), 8);
        QCOMPARE(ujoui::ParseOptions(ReadFile(QString::fromLatin1(ujoui::kOptionsFile))),
                 ujoui::Options{false});
        auto w = FromFiles();
        QVERIFY(w->Action(QStringLiteral("EasyMode"))->isChecked());
        QVERIFY(!w->Action(QStringLiteral("Normal"))->isChecked());
    }

    // Each screen set-up keeps its own window place: a small screen leaves a large one's alone.
    void aScreenKeepsItsOwnWindowPlace() {
        const QString file = QString::fromLatin1(ujoui::kWindowPlaceFile);
        const ujoui::WindowPlace large{QRect(100, 100, 1800, 1400), false};
        ujoui::WindowPlaces places;
        places.put(QStringLiteral("3840x2160@1"), large);
        QVERIFY(ujoui::WriteWindowPlaces(file, places));
        auto fresh = NewWindow();
        QSize fitting = fresh->size();
        fresh.reset();
        QRect here;
        {
            auto w = FromFiles();
            QCOMPARE(w->size(), fitting);  // the other screen's place is not this one's
            // Smaller and elsewhere, wholly on the screen with room for a title bar.
            const QRect screen = w->screen()->availableGeometry();
            const QSize size = (w->size() - QSize(40, 30)).expandedTo(w->minimumSize());
            here = QRect(
                screen.topLeft() + QPoint(20, std::min(50, screen.height() - 8 - size.height())),
                size);
            w->setGeometry(here);
            QTRY_COMPARE(w->geometry(), here);
            w->close();
        }
        auto kept = ujoui::ReadWindowPlaces(file);
        QVERIFY(kept);
        QVERIFY(kept->find(QStringLiteral("3840x2160@1")));
        QCOMPARE(*kept->find(QStringLiteral("3840x2160@1")), large);
        auto w = FromFiles();
        QVERIFY(kept->find(ScreenKeyHere(*w)));
        QCOMPARE(kept->find(ScreenKeyHere(*w))->normal, here);
        QCOMPARE(w->geometry(), here);
    }

    // Whatever the file says, and on a screen smaller than the board, the window opens inside
    // the screen's available area.
    void theWindowNeverOpensLargerThanTheScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (bool placeFile : {false, true}) {
            init();
            // A place from before screens were told apart, larger than any screen.
            if (placeFile)
                WriteFile(QString::fromLatin1(ujoui::kWindowPlaceFile),
                          "left=0\ntop=0\nwidth=4000\nheight=3000\nmaximized=0\n");
            auto w = FromFiles();
            QVERIFY2(screen.contains(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                    .arg(w->frameGeometry().width())
                                    .arg(w->frameGeometry().height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
            const QRect board(w->Board()->mapToGlobal(QPoint(0, 0)), w->Board()->size());
            QVERIFY(screen.contains(board));
        }
        // However large the smallest legible window, a screen smaller still bounds it.
        const auto r =
            ujoui::PlaceOnScreens(QRect(0, 0, 300, 200), {QRect(0, 0, 640, 360)}, QSize(900, 700));
        QVERIFY(r && QRect(0, 0, 640, 360).contains(*r));
    }

    void windowPlacesFileReadsOnlyWhatItWrites() {
        ujoui::WindowPlaces places;
        places.put(QStringLiteral("1920x1080@1"), {QRect(10, 20, 900, 700), true});
        places.put(QStringLiteral("640x360@2"), {QRect(-5, 0, 600, 340), false});
        QCOMPARE(ujoui::ParseWindowPlaces(ujoui::WindowPlacesText(places)), places);
        QCOMPARE(places.byScreen.front().first, QStringLiteral("640x360@2"));  // newest first
        // The older file of one place is read as the place of any screen.
        const auto old =
            ujoui::ParseWindowPlaces("left=1\ntop=2\nwidth=3\nheight=4\nmaximized=0\n");
        QVERIFY(old && old->find(QString()));
        for (const QByteArray& bad :
             {QByteArray("[a]\nleft=1\n"),
              QByteArray("left=1\ntop=2\nwidth=3\nheight=4\nmaximized=0\n[a]\nleft=1\ntop=2\n"
                         "width=3\nheight=4\nmaximized=0\n"),
              QByteArray("[a]\nleft=1\ntop=2\nwidth=3\nheight=4\nmaximized=0\n[a]\nleft=1\n"
                         "top=2\nwidth=3\nheight=4\nmaximized=0\n"),
              QByteArray("[a\nleft=1\ntop=2\nwidth=3\nheight=4\nmaximized=0\n")})
            QVERIFY2(!ujoui::ParseWindowPlaces(bad), bad.constData());
    }

    // A second copy says in its title and in its exit question that it keeps nothing, and opens
    // beside the first; its first box stands in the middle of the screen, and a box over the
    // board in the board's middle.
    void aSecondCopySaysItKeepsNothing() {
        WriteFile(QString::fromLatin1(ujoui::kWindowPlaceFile),
                  "left=100\ntop=80\nwidth=900\nheight=720\nmaximized=0\n");
        auto first = FromFiles();
        QVERIFY(first && first->KeepsFiles());
        auto second = std::make_unique<BoardWindow>();
        {
            BoxAnswerer ok(true);
            QVERIFY(second->StartUpFromFiles());
            QCOMPARE(ok.texts.size(), 1);
            const QRect screen = second->screen()->availableGeometry();
            const QPoint off = ok.places.front().center() - screen.center();
            QVERIFY2(off.manhattanLength() < 8,
                     qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        }
        Show(*second);
        QVERIFY(!second->KeepsFiles());
        // Beside the first, unless the screen has room for no more than the smallest window.
        if (first->size() != first->minimumSize())
            QVERIFY(second->geometry().topLeft() != first->geometry().topLeft());
        QVERIFY(second->windowTitle().contains(QStringLiteral("keeps nothing")));
        QVERIFY(first->windowTitle() == QStringLiteral("Ujo"));
        {
            BoxAnswerer cancel(false);
            ClickMenu(*second, "mnuExit");
            QCOMPARE(cancel.texts.size(), 1);
            QVERIFY(
                cancel.texts.front().startsWith(QStringLiteral("Are you sure you wish to exit?")));
            QVERIFY(cancel.texts.front().contains(QStringLiteral("keeps nothing")));
            QVERIFY(second->isVisible());
            const QPoint off = cancel.places.front().center() - second->frameGeometry().center();
            QVERIFY2(off.manhattanLength() < 8,
                     qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
        }
        Show(*first);
        BoxAnswerer firstExit(false);
        ClickMenu(*first, "mnuExit");
        QCOMPARE(firstExit.texts, QStringList{QStringLiteral("Are you sure you wish to exit?")});
    }

    // While a box waits for the player, the computer players wait too: the status line does not
    // say that they are thinking.
    void theStatusLineDoesNotSayThinkingWhileABoxWaits() {
        auto w = NewWindow();
        w->expertSettings().rollouts = 4;  // the searches are not what is tested
        w->Action(QStringLiteral("ExpertOpponents"))->trigger();
        Press(*w, Qt::Key_F3);
        w->WaitWhileThinking();
        QVERIFY(ujo::save::GameInProgress(w->game()));
        BoxAnswerer cancel(false, w.get());
        Press(*w, Qt::Key_F4);  // a new game runs as a step of its own, and asks first
        QTRY_COMPARE(cancel.texts.size(), 1);
        QVERIFY(!cancel.statusMeanwhile.front().contains(QStringLiteral("thinking")));
        w->WaitWhileThinking();
        QCOMPARE(w->game().NumPlayers, 3);
    }

    // Ctrl+F in the help window goes to its search field.
    void ctrlFReachesFindInTheHelp() {
        auto w = NewWindow();
        w->readmePath = dir_.path() + QStringLiteral("/readme.txt");
        WriteFile(w->readmePath, "How to play\nBid a sun.\n");
        Press(*w, Qt::Key_F1);
        ujoui::ReadmeWindow* readme = w->readmeWindow();
        QVERIFY(readme && readme->isVisible());
        readme->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(readme));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(readme->viewer()));
        QTest::keyClick(readme->viewer(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(readme->searchField()));
    }

    // Open in Editor tries the desktop's opener, then an editor; when nothing opens the file the
    // player is told where it is.
    void openInEditorSaysWhereTheFileIsWhenNothingOpensIt() {
        QTemporaryDir bin;
        const QString marker = bin.path() + QStringLiteral("/opened");
        const auto program = [&](const QString& name, const QByteArray& body) {
            const QString path = bin.path() + QLatin1Char('/') + name;
            WriteFile(path, "#!/bin/sh\n" + body + "\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        const QByteArray path = qgetenv("PATH");
        const QByteArray visual = qgetenv("VISUAL");
        qputenv("PATH", QFile::encodeName(bin.path()));
        qunsetenv("VISUAL");
        auto w = NewWindow();
        w->readmePath = dir_.path() + QStringLiteral("/a folder/readme.txt");
        WriteFile(w->readmePath, "How to play\n");
        Press(*w, Qt::Key_F1);
        ujoui::ReadmeWindow* readme = w->readmeWindow();
        QVERIFY(readme && readme->isVisible());
        struct Case {
            QByteArray opener;  // the desktop opener's script, or none
            QByteArray editor;  // a desktop editor's, or none
            bool told;
        };
        const QByteArray opens = "echo \"$1\" > '" + marker.toUtf8() + "'";
        for (const Case& c : {Case{"exit 3", {}, true}, Case{{}, {}, true}, Case{opens, {}, false},
                              Case{"exit 4", opens, false}}) {
            for (const char* name : {"xdg-open", "mousepad"})
                QFile::remove(bin.path() + QLatin1Char('/') + QLatin1String(name));
            QFile::remove(marker);
            if (!c.opener.isEmpty()) program(QStringLiteral("xdg-open"), c.opener);
            if (!c.editor.isEmpty()) program(QStringLiteral("mousepad"), c.editor);
            BoxAnswerer ok(true);
            QTest::mouseClick(readme->editorButton(), Qt::LeftButton);
            if (c.told) {
                QTRY_COMPARE_WITH_TIMEOUT(ok.texts.size(), 1, 5000);
                QVERIFY2(ok.texts.front().contains(QDir::toNativeSeparators(w->readmePath)),
                         qPrintable(ok.texts.front()));
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(ReadFile(marker).trimmed(), w->readmePath.toUtf8(), 5000);
                QTRY_VERIFY(readme->editorButton()->isEnabled());
                QVERIFY(ok.texts.isEmpty());
            }
            QTRY_VERIFY(readme->editorButton()->isEnabled());
        }
        qputenv("PATH", path);
        if (!visual.isEmpty()) qputenv("VISUAL", visual);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(FirstUseTest)
#include "first_use_test.moc"
