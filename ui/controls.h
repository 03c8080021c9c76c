// The widgets that draw the board's controls: filled rectangles and circles, labels, pictures,
// the status history box and the turn buttons. They draw what the board model says and pass the
// mouse on to the window; none of them knows the rules.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "game/board.h"

namespace ujoui {

class BoardWindow;

// How a control's text looks: Part of the layout, not of the model.
struct TextStyle {
    int pixelSize = 12;
    bool bold = false;
    bool underline = false;
    bool opaque = false;  // labels are transparent unless they have a background of their own
    Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop;
};

QFont BoardFont(int pixelSize, bool bold = false, bool underline = false);

// A rectangle, circle, label or picture of the board.
class ControlWidget : public QWidget {
    Q_OBJECT
  public:
    ControlWidget(BoardWindow* window, std::string name, int index, QWidget* parent);

    void setModel(const ujo::Control& c);  // repaints only when something visible changed
    const ujo::Control& model() const { return model_; }
    QString caption() const { return QString::fromStdString(model_.caption); }
    void setTextStyle(const TextStyle& s);
    void setBorder(bool border) { border_ = border; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    BoardWindow* window_;
    std::string name_;
    int index_;
    ujo::Control model_;
    TextStyle style_;
    bool border_ = false;
    bool pressed_ = false;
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
    StatusHistoryBox(BoardWindow* window, QWidget* parent);
    void setHistoryText(const std::string& text);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    BoardWindow* window_;
    std::string text_;
};

// A board text with the model's CR LF line ends as Qt shows them.
QString DisplayText(const std::string& text);

}  // namespace ujoui
