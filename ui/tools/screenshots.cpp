// Writes PNG screenshots of the real board window and its side windows into a folder:
// ujo-screenshots <folder>. Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>

#include "game/display.h"
#include "game/rules.h"
#include "ui/aux_windows.h"
#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/tools/scenes.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);

    {  // Before the first game: background, status line and menu only.
        auto w = NewWindow();
        Save(w->grab().toImage(), "01-start.png");
    }
    {  // A three-player game in play.
        auto w = NewWindow();
        Press(*w, "F3");
        ujoui::scenes::MidGame(w->game());
        w->Sync();
        Save(w->grab().toImage(), "02-three-players.png");
    }
    {  // A five-player game in play, with the background tiles shown.
        auto w = NewWindow();
        w->Action(QStringLiteral("ShowShadow"))->trigger();
        Press(*w, "F5");
        ujoui::scenes::MidGame(w->game());
        w->Sync();
        Save(w->grab().toImage(), "03-five-players.png");
    }
    {  // An auction: Anna has bid 9 and the human is about to bid.
        auto w = NewWindow();
        Press(*w, "F4");
        ujo::Game& g = w->game();
        ujoui::scenes::MidGame(g);
        ujoui::scenes::Block(g, "BBCKLA", 3);
        g.CurPlayer = 4;
        g.Bid(2) = g.Suns(4, 2);
        for (int s = 2; s <= 4; ++s) {
            if (g.Suns(s, 2) == g.Bid(2)) g.board.SunNumbers(ujo::SNums(2, s)).fore = ujo::kRed;
        }
        ujo::SetStatus(g, "Cathy has called Ujo.");
        g.GameState = 4;
        ujo::SetGameState(g);
        g.board.highbidinfo.caption = "High: " + g.PlayerName(2);
        g.board.SunNumbers(0).caption = ujo::NumText(g.Bid(2));
        w->Sync();
        Save(w->grab().toImage(), "04-auction.png");
    }
    {  // The discard step after winning an Unrest.
        auto w = NewWindow();
        Press(*w, "F3");
        ujo::Game& g = w->game();
        ujoui::scenes::MidGame(g);
        ujoui::scenes::Hold(g, 1, {{6, 2}, {8, 1}, {9, 1}});
        g.Block.clear();
        g.DiscardsOwed(1) = 2;
        g.GameState = 10;
        ujo::SetGameState(g);
        ujo::SetStatus(g, "You won Unrest: double-click 2 civilization tiles to discard.");
        w->Sync();
        Save(w->grab().toImage(), "05-discard.png");
    }
    {  // The end of the game with the Game History window.
        auto w = NewWindow();
        Press(*w, "F3");
        ujo::Game& g = w->game();
        ujoui::scenes::MidGame(g);
        g.Epoch = 3;
        g.board.EpochLabel.caption = "Epoch 3";
        const int scores[] = {0, 41, 37, 29};
        for (int p = 1; p <= 3; ++p) {
            g.Score(p) = static_cast<ujo::int16>(scores[p]);
            g.board.pScore(p).caption = ujo::NumText(scores[p]);
            for (int s = 1; s <= 4; ++s) {
                g.Suns(s, p) = static_cast<ujo::int16>(-std::abs(g.Suns(s, p)));
                g.board.SunNumbers(ujo::SNums(p, s)).fore = ujo::kGrey;
            }
        }
        ujo::ClearBlockSlots(g);
        g.Block.clear();
        g.History += "Epoch 1\r\n\r\n" + g.PlayerName(1) +
                     "\r\n  Pharaohs: 5\r\n  Niles: 3\r\n  Gods: 2\r\n  Total: 20\r\n\r\n" +
                     g.PlayerName(2) + "\r\n  Pharaohs: -2\r\n  Gold: 3\r\n  Total: 11\r\n\r\n" +
                     g.PlayerName(3) + "\r\n  Niles: 4\r\n  Total: 14\r\n" +
                     "--------------------\r\n\r\n" + g.PlayerName(1) + " is the winner!\r\n";
        ujo::SetStatus(g, g.PlayerName(1) + " is the winner!");
        g.GameState = 11;
        ujo::SetGameState(g);
        w->Sync();
        QTest::mouseClick(w->Control(QStringLiteral("continue")), Qt::LeftButton);
        QTest::qWait(20);
        Save(Composite(*w, *w->historyWindow()), "06-game-over-history.png");
    }
    {  // The composition and About windows over the board.
        auto w = NewWindow();
        Press(*w, "F3");
        ujoui::scenes::MidGame(w->game());
        w->Sync();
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
    return 0;
}
