// The windows beside the board: the Game History window, the bag composition chart and About.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace ujoui {

// "Game History": the account of the game, with Copy to Clipboard and Close. Close hides it. It
// can be resized, and the board keeps it up to date while it is open.
class HistoryWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HistoryWindow(QWidget* parent);
    void setHistory(const std::string& text);
    QString historyText() const;
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }

  protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QPlainTextEdit* box_;
    QPushButton* copy_;
    QPushButton* close_;
    std::string text_;
};

// The initial bag composition as a bar chart; its content is fixed.
class CompositionWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CompositionWindow(QWidget* parent);
    QPushButton* closeButton() const { return close_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPushButton* close_;
};

// "About Ujo": title, version, credits and where to report problems.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent);
    QPushButton* okButton() const { return ok_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPushButton* ok_;
};

}  // namespace ujoui
