// The board window driven by mouse and keyboard on the offscreen platform: start-up, new games,
// the turn's buttons, the options, the side windows and the settings file.
#include <sys/resource.h>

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <memory>

#include "game/display.h"
#include "game/rules.h"
#include "ui/aux_windows.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/tools/drive.h"

using ujoui::BoardWindow;

namespace {

// Answers the modal boxes that open while it lives, recording their texts and titles.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(bool ok, QString input = {}) : ok_(ok), input_(std::move(input)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    QStringList texts, titles;

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            titles << box->windowTitle();
            QAbstractButton* b = box->button(ok_ ? QMessageBox::Ok : QMessageBox::Cancel);
            if (!b) b = box->button(QMessageBox::Ok);
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
            texts << dialog->labelText();
            titles << dialog->windowTitle();
            if (ok_) {
                auto* edit = dialog->findChild<QLineEdit*>();
                edit->selectAll();
                QTest::keyClicks(edit, input_);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        }
    }
    bool ok_;
    QString input_;
    QTimer timer_;
};

// Shows the window and makes it the active one, so that its shortcuts work.
void Show(BoardWindow& w) {
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the board window did not become active");
}

// A key pressed on the board. The offscreen platform does not hand the activation back after a
// modal box closes, as a desktop would, so the board is activated first.
void Key(BoardWindow& w, Qt::Key key) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the board window did not become active");
    QTest::keyClick(&w, key);
}

std::unique_ptr<BoardWindow> NewWindow(const std::string* settings = nullptr) {
    auto w = std::make_unique<BoardWindow>();
    w->StartUp(settings, 7);
    Show(*w);
    return w;
}

ujoui::ControlWidget* Label(BoardWindow& w, const char* name, int index = -1) {
    return qobject_cast<ujoui::ControlWidget*>(w.Control(QString::fromLatin1(name), index));
}

QString StatusHistoryText(BoardWindow& w) {
    return qobject_cast<QPlainTextEdit*>(w.Control(QStringLiteral("StatusHistory")))->toPlainText();
}

QString ButtonText(BoardWindow& w, const char* name) {
    return qobject_cast<QAbstractButton*>(w.Control(QString::fromLatin1(name)))->text();
}

bool Shown(BoardWindow& w, const char* name, int index = -1) {
    QWidget* c = w.Control(QString::fromLatin1(name), index);
    return c && c->isVisible();
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
void ClickMenu(BoardWindow& w, const char* item) {
    QAction* action = w.Action(QString::fromLatin1(item));
    QVERIFY(action);
    QMenu* menu = nullptr;
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>()) {
        if (m->actions().contains(action)) menu = m;
    }
    QVERIFY(menu);
    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                      w.menuBar()->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

// A new game with the human to move, the bag holding only the given letter.
std::unique_ptr<BoardWindow> HumanToMove(int players, char bagLetter) {
    auto w = NewWindow();
    Key(*w, players == 3 ? Qt::Key_F3 : players == 4 ? Qt::Key_F4 : Qt::Key_F5);
    ujo::Game& g = w->game();
    g.Bag = std::string(150, bagLetter);
    g.Block.clear();
    ujo::ClearBlockSlots(g);
    g.CurPlayer = 1;
    g.GameState = 1;
    ujo::SetGameState(g);
    w->Sync();
    return w;
}

// Gives the human the highest sun of the game by swapping sun sets with its holder.
void GiveHumanTopSun(BoardWindow& w) {
    ujo::Game& g = w.game();
    int holder = 1, top = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Suns(4, p) > top) top = g.Suns(4, p), holder = p;
    }
    for (int s = 1; s <= 4; ++s) std::swap(g.Suns(s, 1), g.Suns(s, holder));
    for (int p : {1, holder}) {
        for (int s = ujo::FirstSunSlot(g); s <= 4; ++s) {
            g.board.SunNumbers(ujo::SNums(p, s)).caption = ujo::NumText(g.Suns(s, p));
        }
    }
    w.Sync();
}

}  // namespace

class UiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    void init() { QFile::remove(QStringLiteral("ujo.ini")); }

    void startUpShowsOnlyBackgroundStatusAndMenu() {
        auto w = NewWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ujo"));
        QCOMPARE(w->Board()->size(), QSize(869, 671));
        QStringList shown;
        for (QWidget* c : w->Board()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isVisible()) shown << c->objectName();
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{"Image1", "StatusLine", "status"}));
        QCOMPARE(w->menuBar()->actions().size(), 3);
        QVERIFY(!w->Action(QStringLiteral("hint"))->isEnabled());
    }

    void newGameShowsRowsAndTrack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("track");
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
            QCOMPARE(Shown(*w, qPrintable(QStringLiteral("Box%1").arg(p))), p <= players);
            QCOMPARE(Shown(*w, "pName", p), p <= players);
            QCOMPARE(Shown(*w, "SunTiles", ujo::SNums(p, 4)), p <= players);
            QCOMPARE(Shown(*w, "SunTiles", ujo::SNums(p, 1)), players == 3 && p <= 3);
        }
        if (w->game().GameState == 1) QCOMPARE(Label(*w, "UjoTrackLabel")->caption(), track);
        QCOMPARE(Label(*w, "UjoDot", 8)->model().fill, players == 3 ? ujo::kBlack : ujo::kWhite);
        QVERIFY(Shown(*w, "BlockImages", 9) && Shown(*w, "TurnMarker") && Shown(*w, "EpochLabel"));
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("-player game started.")));
    }

    void drawPutsTheTileOnTheBlock() {
        auto w = HumanToMove(3, 'B');
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Draw"));
        QVERIFY(!w->Control(QStringLiteral("confirm"))->isEnabled());
        ujoui::ClickWidget(*w, "button1");
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Draw Tile"));
        QVERIFY(w->Control(QStringLiteral("confirm"))->isEnabled());
        ujoui::ClickWidget(*w, "confirm");
        QCOMPARE(w->game().Block, std::string("B"));
        QVERIFY(Shown(*w, "BlockImages", 1));
        QCOMPARE(Label(*w, "BlockImages", 1)->model().picture,
                 (ujo::Picture{ujo::Pic::TileLarge, 2}));
        QCOMPARE(Label(*w, "status")->caption(), QStringLiteral("Doris has drawn a Pharaoh tile."));
        QVERIFY(Shown(*w, "continue"));  // the wait after a draw
        ujoui::ClickWidget(*w, "continue");
        QVERIFY(w->game().CurPlayer != 1 || w->game().GameState != 3);
    }

    void callAndBidWithConfirm() {
        auto w = HumanToMove(3, 'B');
        GiveHumanTopSun(*w);
        ujo::Game& g = w->game();
        g.Block = "BCK";
        ujo::RedrawBlock(g);
        w->Sync();
        Key(*w, Qt::Key_Escape);  // Escape presses Call Ujo
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Call Ujo"));
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has called Ujo.")));
        QCOMPARE(int(g.GameState), 4);
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Pass"));
        QVERIFY(Shown(*w, "highbidinfo"));
        const int top = g.Suns(4, 1);
        ujoui::DoubleClickWidget(*w, "SunNumbers", ujo::SNums(1, 4));
        QCOMPARE(int(g.GameState), 5);
        QCOMPARE(Label(*w, "SunNumbers", 0)->caption(), QString::number(top));
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Cancel"));
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(
            QStringLiteral("Doris won the auction with the %1.").arg(top)));
        QVERIFY(g.GameState == 6 || g.GameState == 10);
    }

    void passAndCancel() {
        auto w = HumanToMove(4, 'A');  // a drawn Ujo tile opens an auction the human may pass
        ujo::Game& g = w->game();
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has drawn a Ujo tile.")));
        QCOMPARE(Label(*w, "UjoTrackLabel")->caption(), QStringLiteral("1 / 9"));
        QCOMPARE(Label(*w, "UjoDot", 0)->model().fill, ujo::kDarkRed);
        QCOMPARE(int(g.GameState), 4);
        ujoui::ClickWidget(*w, "button1");  // Pass
        QCOMPARE(int(g.GameState), 5);
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm Pass"));
        ujoui::ClickWidget(*w, "button1");  // Cancel
        QCOMPARE(int(g.GameState), 4);
        QCOMPARE(ButtonText(*w, "button1"), QStringLiteral("Pass"));
        QVERIFY(!Shown(*w, "confirm"));
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(g.GameState != 4 && g.GameState != 5);
        QVERIFY(!StatusHistoryText(*w).contains(QStringLiteral("Doris won the auction")));
    }

    void discardStep() {
        auto w = HumanToMove(3, 'B');
        ujo::Game& g = w->game();
        g.Tiles(6, 1) = 2;
        ujo::RefreshHolding(g, 1, 6);
        g.DiscardsOwed(1) = 1;
        g.GameState = 10;
        ujo::SetGameState(g);
        w->Sync();
        QCOMPARE(ButtonText(*w, "confirm"), QStringLiteral("Confirm discard"));
        QCOMPARE(Label(*w, "NumOfTile", 6)->caption(), QStringLiteral(" 2"));
        ujoui::DoubleClickWidget(*w, "tile", 6);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
        QVERIFY(!Shown(*w, "NumOfTile", 6));  // a single tile shows no count
        QVERIFY(Shown(*w, "BlockImages", 1));
        ujoui::DoubleClickWidget(*w, "BlockImages", 1);  // take it back
        QCOMPARE(int(g.Tiles(6, 1)), 2);
        QVERIFY(!Shown(*w, "BlockImages", 1));
        ujoui::DoubleClickWidget(*w, "NumOfTile", 6);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
        ujoui::ClickWidget(*w, "confirm");
        QVERIFY(g.GameState != 10);
        QCOMPARE(int(g.Tiles(6, 1)), 1);
    }

    void epochEnds() {
        auto w = HumanToMove(3, 'A');
        ujo::Game& g = w->game();
        g.UjoCount = static_cast<ujo::int16>(g.UjoTrackLen - 1);
        ujoui::ClickWidget(*w, "button1");
        ujoui::ClickWidget(*w, "confirm");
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
        ClickMenu(*w, "SkipContinue");
        Key(*w, Qt::Key_F5);
        for (int step = 0; step < 3000 && ujoui::DriveStep(*w); ++step) {
        }
        ujo::Game& g = w->game();
        QCOMPARE(int(g.GameState), 13);
        QCOMPARE(ButtonText(*w, "continue"), QStringLiteral("Show History"));
        QVERIFY(QString::fromStdString(g.History).contains(QStringLiteral(" is the winner!")));
        ujoui::ClickWidget(*w, "continue");
        ujoui::HistoryWindow* h = w->historyWindow();
        QVERIFY(h && h->isVisible());
        QCOMPARE(h->windowTitle(), QStringLiteral("Game History"));
        QString expected = QString::fromStdString(g.History);
        QCOMPARE(h->historyText(), QString(expected).replace(QStringLiteral("\r\n"), "\n"));
        QTest::mouseClick(h->closeButton(), Qt::LeftButton);
        QVERIFY(!h->isVisible());
        ujoui::ClickWidget(*w, "continue");
        QVERIFY(h->isVisible());
        QApplication::clipboard()->setText(QStringLiteral("old"));
        QTest::mouseClick(h->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    void displayScoresOption() {
        auto w = HumanToMove(3, 'B');
        ujo::Game& g = w->game();
        ClickMenu(*w, "ShowScores");  // off during a game: hidden at once
        QVERIFY(!w->Action(QStringLiteral("ShowScores"))->isChecked());
        QVERIFY(!Shown(*w, "pScore", 2) && !Shown(*w, "pScore", 3));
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
        QVERIFY(Shown(*w, "pScore", 2));  // epoch 3: the totals stay
    }

    void faceDownSunsBeforeTheFirstGameOnlyMarks() {
        auto w = NewWindow();
        ClickMenu(*w, "ShowFDSuns");
        QVERIFY(!w->Action(QStringLiteral("ShowFDSuns"))->isChecked());
        QVERIFY(!w->game().board.menu.ShowFDSuns.checked);
        for (int i = 0; i <= 20; ++i) QVERIFY(!Shown(*w, "SunNumbers", i));
    }

    void skipContinuesAndSkipConfirmation() {
        auto w = HumanToMove(3, 'B');
        ClickMenu(*w, "SkipConfirm");
        ClickMenu(*w, "SkipContinue");
        ujoui::ClickWidget(*w, "button1");  // draws at once, and does not wait for Continue
        QVERIFY(StatusHistoryText(*w).contains(QStringLiteral("Doris has drawn a Pharaoh tile.")));
        QVERIFY(w->game().GameState != 2 && w->game().GameState != 3);
    }

    void easyModeSetsDifficulty() {
        auto w = NewWindow();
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
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        QTest::mouseDClick(box->viewport(), Qt::LeftButton);
        QVERIFY(!box->isVisible());
    }

    void newGameDuringAGameAsks() {
        auto w = HumanToMove(3, 'B');
        {
            BoxAnswerer cancel(false);
            Key(*w, Qt::Key_F4);
            QCOMPARE(cancel.texts,
                     QStringList{QStringLiteral("Are you sure you wish to end the current game?")});
            QCOMPARE(cancel.titles, QStringList{QStringLiteral("Ujo")});
        }
        QCOMPARE(int(w->game().NumPlayers), 3);
        BoxAnswerer ok(true);
        Key(*w, Qt::Key_F4);
        QCOMPARE(int(w->game().NumPlayers), 4);
    }

    void compositionWindowOpensOnce() {
        auto w = NewWindow();
        ClickMenu(*w, "ShowComposition");
        ClickMenu(*w, "ShowComposition");
        QCOMPARE(w->findChildren<ujoui::CompositionWindow*>().size(), 1);
        QPointer<ujoui::CompositionWindow> first = w->compositionWindow();
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Ujo"));
        QTest::mouseClick(first->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!first);  // unloaded
        ClickMenu(*w, "ShowComposition");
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
        QVERIFY(!credits.contains(QLatin1Char('@')));
        QVERIFY(credits.contains(QStringLiteral("issue tracker")));
        QPointer<ujoui::AboutWindow> guard = about;
        QTest::mouseClick(about->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);  // OK unloads it
        ClickMenu(*w, "mnuAbout");
        guard = w->aboutWindow();
        QVERIFY(guard && guard->isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(guard, &escape);
        QTRY_VERIFY(!guard);  // and so does Esc
    }

    void readmeOpensBesideTheProgram() {
        auto w = NewWindow();
        QStringList opened;
        w->openFile = [&](const QString& path) {
            opened << path;
            return true;
        };
        QTemporaryDir folder(dir_.path() + QStringLiteral("/a folder with blanks XXXXXX"));
        w->readmePath = folder.path() + QStringLiteral("/readme.txt");
        {
            BoxAnswerer answer(true);
            Key(*w, Qt::Key_F1);  // missing: refused with a message
            QCOMPARE(answer.texts, QStringList{QStringLiteral("Cannot find readme.txt")});
            QCOMPARE(answer.titles, QStringList{QStringLiteral("Ujo")});
        }
        QVERIFY(opened.isEmpty());
        QFile readme(w->readmePath);
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.close();
        Key(*w, Qt::Key_F1);
        QCOMPARE(opened, QStringList{w->readmePath});
        w->openFile = [](const QString&) { return false; };  // no editor could be started
        BoxAnswerer answer(true);
        Key(*w, Qt::Key_F1);
        QCOMPARE(answer.texts, QStringList{QStringLiteral("Cannot find readme.txt")});
    }

    void settingsDefaultsWhenTheFileIsMissing() {
        auto w = std::make_unique<BoardWindow>();
        w->StartUpFromFiles();
        Show(*w);
        QCOMPARE(Label(*w, "pName", 1)->caption(), QStringLiteral("Doris"));
        QCOMPARE(w->game().Difficulty, 1.0f);
        for (const char* item : {"ShowScores", "ShowFDSuns"}) {
            QVERIFY(w->Action(QString::fromLatin1(item))->isChecked());
        }
        for (const char* item : {"EasyMode", "ShowShadow", "SkipContinue", "SkipConfirm"}) {
            QVERIFY(!w->Action(QString::fromLatin1(item))->isChecked());
        }
        w->close();
        QFile file(QStringLiteral("ujo.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("name=Doris\r\nShowSuns\r\nShowScores\r\nHideShadow\r\n"
                                            "NormalMode\r\nContinue\r\nConfirm\r\nPlayers: 0\r\n"));
    }

    void settingsRoundTripWithACommaInTheName() {
        {
            auto w = std::make_unique<BoardWindow>();
            w->StartUpFromFiles();
            Show(*w);
            {
                BoxAnswerer answer(true, QStringLiteral("Smith, Jr."));
                ClickMenu(*w, "changeName");
                QCOMPARE(answer.texts, QStringList{QStringLiteral("What is your name?")});
            }
            QCOMPARE(Label(*w, "pName", 1)->caption(), QStringLiteral("Smith, Jr."));
            for (const char* item : {"EasyMode", "ShowScores", "ShowShadow", "SkipConfirm"}) {
                ClickMenu(*w, item);
            }
            Key(*w, Qt::Key_F4);
            BoxAnswerer ok(true);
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
        QCOMPARE(int(again->game().NetPlayers), 4);
        QVERIFY(!again->Action(QStringLiteral("ShowScores"))->isChecked());
        QVERIFY(again->Action(QStringLiteral("SkipConfirm"))->isChecked());
        QVERIFY(!again->Action(QStringLiteral("SkipContinue"))->isChecked());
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
        ClickMenu(*w, "EasyMode");
        BoxAnswerer ok(true);
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = 8;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        w->close();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldSignal);
        QCOMPARE(ok.texts.size(), 1);
        QCOMPARE(ok.titles, QStringList{QStringLiteral("Ujo")});
        QVERIFY2(ok.texts[0].contains(QStringLiteral("could not be saved")),
                 qPrintable(ok.texts[0]));
        QVERIFY2(ok.texts[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(ok.texts[0]));
        QFile file(QStringLiteral("ujo.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("ujo.ini")});
    }

    void exitCancelledKeepsTheWindow() {
        auto w = NewWindow();
        BoxAnswerer cancel(false);
        ClickMenu(*w, "mnuExit");
        QCOMPARE(cancel.texts.size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(!QFile::exists(QStringLiteral("ujo.ini")));
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(UiTest)
#include "ui_test.moc"
