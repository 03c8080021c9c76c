// What the window's tests share: a folder of their own for the files the window writes, showing
// a window so that its shortcuts work, starting one from those files, answering its message
// boxes and clicking its menus as a player does.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/kept_game.h"
#include "ui/options_file.h"
#include "ui/window_place.h"

namespace ujoui::testing {

// The test's folder is the working folder (ujo.ini and the window's files) and the data folder
// (the saved game, the kept games), so that no test touches the developer's own.
inline void UseFolder(const QTemporaryDir& dir) {
    QDir::setCurrent(dir.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
}

// Removes the files a window keeps (the settings, its place, its options, the saved game and the
// restore marker), so that each test starts as a first start does.
inline void RemoveWindowFiles() {
    for (const QString& f :
         {QStringLiteral("ujo.ini"), QString::fromLatin1(kWindowPlaceFile),
          QString::fromLatin1(kOptionsFile), SavedGamePath(), RestoreMarkerPath()}) {
        QFile::remove(f);
    }
}

// Shows a window and makes it the active one, so that its shortcuts work.
inline void Show(QWidget& w) {
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the window did not become active");
}

// A window started as the program starts, from the files of the working and data folders.
inline std::unique_ptr<BoardWindow> FromFiles() {
    auto w = std::make_unique<BoardWindow>();
    if (!w->StartUpFromFiles()) return nullptr;
    Show(*w);
    return w;
}

// Answers the modal boxes that open while it lives, with OK or Cancel, recording their texts,
// where they stood and, given the board, what its status line said meanwhile.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(bool ok, BoardWindow* board = nullptr) : ok_(ok), board_(board) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    QStringList texts, statusMeanwhile;
    QList<QRect> places;

  private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts << box->text();
        places << box->frameGeometry();
        if (board_) {
            auto* status = qobject_cast<ControlWidget*>(board_->Control(QStringLiteral("status")));
            statusMeanwhile << status->caption();
        }
        QAbstractButton* b = box->button(ok_ ? QMessageBox::Ok : QMessageBox::Cancel);
        if (!b) b = box->button(QMessageBox::Ok);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool ok_;
    BoardWindow* board_;
    QTimer timer_;
};

// Opens a menu of the menu bar with the mouse and clicks one of its items.
inline void ClickMenu(BoardWindow& w, const char* item) {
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

}  // namespace ujoui::testing
