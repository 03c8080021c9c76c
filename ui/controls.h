// The widgets that draw the board's controls: filled rectangles and circles, labels, pictures,
// the status history box and the turn buttons. They draw what the board model says and report
// the mouse through signals; none of them knows the rules or the window.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "game/board.h"

class QPainter;

namespace ujoui {

// How a control's text looks: part of the layout, not of the model. Sizes are in the board's
// logical pixels; the widget scales them with the board.
struct TextStyle {
    int pixelSize = 12;
    bool bold = false;
    bool underline = false;
    bool opaque = false;  // labels are transparent unless they have a background of their own
    Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop;
    bool elide = false;  // one line, cut with an ellipsis when too long (the whole text in the tip)
    // One line as well, first drawn smaller, down to this size, before it is cut. 0 for none.
    int minPixelSize = 0;
    // Numbers drawn on a sun: centred on the sun's disc (in the label's logical pixels) and made
    // smaller where they would reach over its rim. A radius of 0 for other labels.
    QPointF discCentre;
    double discRadius = 0;
};

QFont BoardFont(int pixelSize, bool bold = false, bool underline = false);

// The property of a ControlWidget that hides it from screen readers while it is true.
inline constexpr char kHiddenFromScreenReaders[] = "ujoHiddenFromScreenReaders";

// The board's background behind letterboxed space, where the window's shape differs from the
// board's.
inline constexpr QRgb kLetterboxColor = qRgb(58, 48, 40);

// The mark of the human's own row, and the width of its bar along the row's left edge in the
// board's logical pixels (the margin before the row's first tiles).
inline constexpr QRgb kOwnRowColor = qRgb(24, 64, 160);
inline constexpr int kOwnRowBar = 6;

// A rectangle, circle, label or picture of the board.
class ControlWidget : public QWidget {
    Q_OBJECT
  public:
    ControlWidget(std::string name, int index, QWidget* parent);

    void setModel(const ujo::Control& c);  // repaints only when something visible changed
    const ujo::Control& model() const { return model_; }
    QString caption() const { return QString::fromStdString(model_.caption); }
    // The caption as drawn: elided where the style asks for it.
    QString shownText() const { return shown_; }
    // The font a label's caption is drawn with, in the board's logical pixels.
    QFont textFont() const;
    // Where the caption's ink lies, in the board's logical pixels relative to the control.
    QRectF textInkRect() const;
    void setTextStyle(const TextStyle& s);
    void setBorder(bool border) { border_ = border; }
    // While the window is being resized, pictures are stretched from their last drawing.
    void setResizing(bool resizing) { resizing_ = resizing; }

  signals:
    void clicked(const std::string& name, int index);
    void doubleClicked(const std::string& name, int index);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    bool OneLine() const;
    void PaintOwnRowMark(QPainter& p) const;
    void Relabel();
    // Draws the caption in the board's logical pixels, scaled to the widget's size, so that
    // line breaks, elision and fitting stay the same at every scale.
    void PaintCaption(QPainter& p);

    std::string name_;
    int index_;
    ujo::Control model_;
    TextStyle style_;
    QString shown_;
    int fontPx_ = 12;  // the caption's size after shrinking to fit
    bool border_ = false;
    bool pressed_ = false;
    bool resizing_ = false;
};

// The keyboard focus as the board draws it: a ring of a dark and a light line around the focused
// control, so that it shows on every colour of the board and on the buttons' own faces, and grows
// with the board's scale. It lies over the board and lets the mouse through.
class FocusMark : public QWidget {
    Q_OBJECT
  public:
    explicit FocusMark(QWidget* board);
    // Rings `target` (a control of the board) at the board's scale; nullptr hides the ring.
    void follow(QWidget* target, double scale);
    QWidget* target() const { return target_; }
    // The ring's width in the board's logical pixels: half of it dark, half light.
    static constexpr double kWidth = 4;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QWidget* target_ = nullptr;
    double scale_ = 1;
};

// The central area of the window: a dark fill with the board centred in it at the largest scale
// that fits, so that any window shape shows the whole board undistorted.
class Letterbox : public QWidget {
    Q_OBJECT
  public:
    Letterbox(QSize logical, QWidget* parent);
    // The board's widget; Letterbox keeps it centred and scaled.
    void setBoard(QWidget* board) { board_ = board; }
    double scale() const { return scale_; }
    QSize sizeHint() const override { return logical_; }

  signals:
    void rescaled(double scale);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    QSize logical_;
    QWidget* board_ = nullptr;
    double scale_ = 1.0;
};

// A push button whose caption wraps onto more lines when it is wider than the button.
class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// The status history: read-only, scrolled to its newest entry, hidden by a double-click.
class StatusHistoryBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit StatusHistoryBox(QWidget* parent);
    void setHistoryText(const std::string& text);

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    std::string text_;
};

// A board text with the model's CR LF line ends as Qt shows them.
QString DisplayText(const std::string& text);

// A tool tip as rich text, so that Qt wraps it at a readable width; the text itself is shown
// as it is, blanks and line breaks included.
QString WrappedToolTip(const QString& text);

// A board rectangle in the board's logical pixels, placed on a board drawn at a scale: edges
// are rounded, so that neighbouring controls stay neighbours.
QRect ScaledRect(int left, int top, int width, int height, double scale);

}  // namespace ujoui
