// "Review Game": a logged game replayed, each decision of the human scored against its
// alternatives by the search, listed costliest first with the points it lost. Choosing a row
// shows the board as it stood at that decision, read only, with every option's margin.
#pragma once

#include <QDialog>
#include <vector>

#include "ai/review.h"
#include "game/ports.h"
#include "game/record.h"
#include "ui/background_job.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ujoui {

class BoardView;

class ReviewWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ReviewWindow(QWidget* parent);
    ~ReviewWindow() override;

    // Reviews a logged game (`which` names it in the window), stopping any review in progress.
    void Review(const ujo::GameLog& log, const QString& which, const ujo::ReviewSettings& settings);
    bool Running() const { return job_.Running(); }
    // Stops the review; the decisions scored so far are listed.
    void Cancel();

    const ujo::Review& review() const { return review_; }
    QTreeWidget* rows() const { return rows_; }
    QTreeWidget* options() const { return options_; }
    BoardView* board() const { return board_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* summary() const { return summary_; }
    // What the board beside the list shows: the chosen decision, or how to choose one.
    QLabel* caption() const { return boardNote_; }
    // The list's item of a decision (an index into review().rows), wherever it is folded.
    QTreeWidgetItem* itemOf(int row) const;
    // The line that folds the decisions with no loss, or nullptr when there are none.
    QTreeWidgetItem* foldedLine() const;

  protected:
    void done(int result) override;

  private:
    void Finished(const ujo::Review& review);
    void ShowRow(int row);

    BackgroundJob job_{this};
    ujo::QuietPorts ports_;
    ujo::Game base_;  // a record after start-up: every replay starts from a copy of it
    ujo::GameLog log_;
    ujo::Review review_;
    QLabel* title_;
    QTreeWidget* rows_;
    QLabel* summary_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    BoardView* board_;
    QLabel* boardNote_;
    QTreeWidget* options_;
};

}  // namespace ujoui
