/*
 * Turns a board model's controls into positioned widgets. StyleOf chooses each caption's font and
 * background by control name. MakeControlWidget builds the ControlWidget and, for a number on a
 * sun, records where the sun's disc lies in the label's own coordinates. ForEachDrawnControl
 * visits controls from back to front, so creation order sets stacking. BoardView builds its pieces
 * once from its own copy of a board and adds four disabled buttons; setBoard then copies a new
 * model and applies geometry, content and visibility to each piece whose control the model has.
 */
#include "ui/board_view.h"

#include <QPushButton>

namespace ujoui {

namespace {

// The sun pictures' disc, as a share of the picture's side: centred at 0.49, the inside of its
// rim 0.32 from there.
constexpr double kSunDiscCentre = 0.49;
constexpr double kSunDiscRadius = 0.32;
// The board's unscaled size in pixels; the view's size is this times its scale.
constexpr int kBoardWidth = 869;
constexpr int kBoardHeight = 671;

// Pictures drawn inside a border; the background pictures have none.
bool HasBorder(const std::string& name) {
    return name != "Image1" && name != "ShadowBack";
}

}  // namespace

// Fonts and backgrounds of the labels, in pixels at 96 dpi (12 pt = 16 px).
TextStyle StyleOf(const std::string& name) {
    // Names not listed keep the defaults of a default-constructed TextStyle.
    TextStyle s;
    if (name == "highbidinfo") {
        s.pixelSize = 19, s.bold = true, s.elide = true;
    } else if (name == "SunNumbers") {
        s.pixelSize = 32, s.bold = true;
    } else if (name == "EpochLabel") {
        s.pixelSize = 19;
    } else if (name == "TrackLabel") {
        s.pixelSize = 19, s.underline = true;
    } else if (name == "UjoTrackLabel") {
        s.pixelSize = 29, s.bold = true;
    } else if (name == "SunOnBlockNumber") {
        s.pixelSize = 37, s.bold = true;
    } else if (name == "pScore") {
        s.pixelSize = 37, s.bold = true;
    } else if (name == "pName") {
        s.pixelSize = 24, s.underline = true, s.elide = true;
    } else if (name == "NumOfTile") {
        // The tile counts alone are aligned to the top left.
        s.pixelSize = 16, s.bold = true, s.opaque = true;
        s.align = Qt::AlignLeft | Qt::AlignTop;
    } else if (name == "status") {
        // Only one line shows above the window's edge: a long message is drawn smaller.
        s.pixelSize = 21, s.opaque = true, s.minPixelSize = 13;
    }
    return s;
}

ControlWidget* MakeControlWidget(ujo::Board& board, const std::string& name, int index,
                                 QWidget* parent) {
    auto* w = new ControlWidget(name, index, parent);
    TextStyle style = StyleOf(name);
    // A sun's number lies on the sun's picture: the block's on the large one.
    const ujo::Control* sun = name == "SunNumbers" ? ujo::FindControl(board, "SunTiles", index)
                              : name == "SunOnBlockNumber"
                                  ? ujo::FindControl(board, "BlockImages", 0)
                                  : nullptr;
    // If either the sun or the label is missing, the style keeps no disc and the text is laid out
    // as for any label.
    const ujo::Control* label = ujo::FindControl(board, name, index);
    if (sun && label) {
        // Disc centre relative to the label: a sun at left 100 and 60 wide, under a label at left
        // 110, gives 100 - 110 + 0.49 * 60 = 19.4 across. The radius comes from the sun's width
        // alone: 0.32 * 60 = 19.2.
        style.discCentre = QPointF(sun->left - label->left + kSunDiscCentre * sun->width,
                                   sun->top - label->top + kSunDiscCentre * sun->height);
        style.discRadius = kSunDiscRadius * sun->width;
    }
    w->setTextStyle(style);
    w->setBorder(HasBorder(name));
    return w;
}

void ForEachDrawnControl(ujo::Board& board,
                         const std::function<void(const std::string&, int)>& visit) {
    const auto range = [&](const std::string& name, int lo, int hi) {
        for (int i = lo; i <= hi; ++i) {
            // Only indexes the board has are visited, so gaps in a range are passed over; single
            // controls below are visited without a lookup.
            if (ujo::FindControl(board, name, i)) visit(name, i);
        }
    };
    visit("Image1", -1);
    for (const char* r :
         {"ButtonBox", "TrackBox", "BlockBox", "Box1", "Box2", "Box3", "Box4", "Box5"}) {
        visit(r, -1);
    }
    visit("ShadowBack", -1);
    // Block image 9 is visited before 0 to 8, so that their widgets lie above it.
    visit("BlockImages", 9);
    range("BlockImages", 0, 8);
    range("SunTiles", 0, 20);
    visit("TileToGod", -1);
    range("tile", 1, 90);
    visit("TurnMarker", -1);
    range("UjoDot", 0, 9);
    for (const char* l :
         {"EpochLabel", "TrackLabel", "UjoTrackLabel", "SunOnBlockNumber", "highbidinfo"}) {
        visit(l, -1);
    }
    range("pName", 1, 5);
    range("pScore", 1, 5);
    range("SunNumbers", 0, 20);
    range("NumOfTile", 1, 90);
    // Last, so that the status line lies over everything else.
    visit("status", -1);
}

BoardView::BoardView(double scale, QWidget* parent) : QWidget(parent), scale_(scale) {
    // At scale 0.5 this is 435x336, as qRound takes 434.5 and 335.5 up.
    setFixedSize(qRound(kBoardWidth * scale), qRound(kBoardHeight * scale));
    // The view never takes the mouse: clicks go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ForEachDrawnControl(board_, [&](const std::string& name, int index) {
        pieces_.push_back({MakeControlWidget(board_, name, index, this), name, index});
    });
    for (const char* name : {"button1", "button2", "confirm", "continue"}) {
        auto* b = new QPushButton(this);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        // Clamped to at least one pixel, so that a tiny scale still gives a valid font.
        b->setFont(BoardFont(std::max(1, qRound(16 * scale))));
        pieces_.push_back({b, name, -1});
    }
    // Called with its own board, so nothing is copied, but each piece gets its first geometry,
    // content and visibility.
    setBoard(board_);
}

void BoardView::setBoard(const ujo::Board& board) {
    if (&board != &board_) board_ = board;
    for (const Piece& p : pieces_) {
        const ujo::Control* c = ujo::FindControl(board_, p.name, p.index);
        // A piece whose control the new model lacks keeps its earlier geometry, content and
        // visibility.
        if (!c) continue;
        p.widget->setGeometry(ScaledRect(c->left, c->top, c->width, c->height, scale_));
        if (auto* cw = qobject_cast<ControlWidget*>(p.widget)) {
            cw->setModel(*c);
        } else if (auto* button = qobject_cast<QPushButton*>(p.widget)) {
            // The buttons take only the caption, in display form; their enabled state stays off
            // whatever the model says.
            button->setText(DisplayText(c->caption));
        }
        p.widget->setVisible(c->visible);
    }
}

}  // namespace ujoui
