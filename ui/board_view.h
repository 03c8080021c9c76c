// The board's pieces as widgets, shared by the window's live board and by a read-only picture of
// a board model that the review shows for a past position.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "game/board.h"
#include "ui/controls.h"

namespace ujoui {

// How a control's caption is drawn: its font and background, in pixels at 96 dpi.
TextStyle StyleOf(const std::string& name);

// The widget that draws a control of `model` (only looked up) (a label, a picture, a rectangle or a
// circle), styled for its name; a number on a sun is fitted to the sun's disc.
ControlWidget* MakeControlWidget(ujo::Board& model, const std::string& name, int index,
                                 QWidget* parent);

// Every control that a ControlWidget draws, from the back of the board to the front, so that each
// widget made in this order lies above the ones before it.
void ForEachDrawnControl(ujo::Board& model,
                         const std::function<void(const std::string&, int)>& visit);

// A board model drawn at a fixed scale. It takes no input: its buttons are shown, disabled.
class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(double scale, QWidget* parent);
    void setBoard(const ujo::Board& board);
    const ujo::Board& board() const { return board_; }

  private:
    struct Piece {
        QWidget* widget;
        std::string name;
        int index;
    };
    double scale_;
    ujo::Board board_;
    std::vector<Piece> pieces_;
};

}  // namespace ujoui
