// "Analyse Position": the decision the human faces, every option with the margin the search
// expects of it and that margin's interval, the best marked. The figures fill in as rollouts come
// in; the window stays open and analyses each next decision until it is closed (Escape).
#pragma once

#include <QDialog>
#include <cstddef>
#include <memory>
#include <vector>

#include "ai/analysis.h"
#include "game/record.h"
#include "ui/background_job.h"

class QLabel;
class QProgressBar;
class QTreeWidget;

namespace ujoui {

class AnalysisWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AnalysisWindow(QWidget* parent);
    ~AnalysisWindow() override;

    // Analyses the decision g waits for, on a copy of g; with none, says so. A decision already
    // shown (or being worked out) is left as it is.
    void Analyse(const ujo::Game& g, const ujo::AnalysisSettings& settings);
    bool Running() const { return job_.Running(); }
    // Stops the analysis in progress, keeping the figures so far.
    void Stop();

    const ujo::Analysis& analysis() const { return shown_; }
    QTreeWidget* table() const { return table_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* note() const { return note_; }

  signals:
    void runningChanged(bool running);

  protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Show(const ujo::Analysis& a);
    void Finished();

    BackgroundJob job_{this};
    ujo::AnalysisSettings settings_;
    std::unique_ptr<ujo::Game> game_;  // the copy the search reads
    // The decision shown: the game's place in its log, its state and the options.
    std::size_t logSize_ = 0;
    int state_ = -1;
    std::vector<ujo::Decision> decisions_;
    ujo::Analysis shown_;
    QLabel* note_;
    QTreeWidget* table_;
    QProgressBar* progress_;
};

// A margin as the windows write it: "+3.2", "-0.4".
QString MarginText(double points);

}  // namespace ujoui
