/*
 * A dialog that plays out each option of the human's pending decision on a background job and
 * shows every option's mean margin and interval. Analyse copies the game, then starts
 * AnalysePosition on the copy. The job hands interim analyses and thinned progress counts to
 * job_.Post, whose callbacks call Show and move the bar. Stop, done, closeEvent and the destructor
 * all end the job. state_, logSize_ and decisions_ record which decision is shown, so that
 * repeated calls for it are skipped.
 */
#include "ui/analysis_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>
#include <memory>

namespace ujoui {

namespace {

// Column indices in header order; Show's font loop runs from kBest to kInterval, so this order
// must match setHeaderLabels.
enum Column { kBest, kOption, kMargin, kInterval };

}  // namespace

// For example, 3.24 gives "+3.2" and -0.04 gives "0.0" rather than "-0.0".
QString MarginText(double points) {
    // No "-0.0": a margin that rounds to nothing is nothing.
    if (std::abs(points) < 0.05) return QStringLiteral("0.0");
    return QString::asprintf("%+.1f", points);
}

AnalysisWindow::AnalysisWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("Analyse Position"));
    auto* layout = new QVBoxLayout(this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    layout->addWidget(note_);
    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("options"));
    table_->setRootIsDecorated(false);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setHeaderLabels({QStringLiteral("Best"), QStringLiteral("Option"),
                             QStringLiteral("Margin"), QStringLiteral("95% interval")});
    // Only the Option column takes the spare width; the other columns size to their contents.
    table_->header()->setStretchLastSection(false);
    table_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->header()->setSectionResizeMode(kOption, QHeaderView::Stretch);
    layout->addWidget(table_);
    auto* explain = new QLabel(
        QStringLiteral("Margin: your final score less the mean of the other players' scores, "
                       "when the game is played out from here many times, everyone playing by "
                       "the computer players' rules. The true margin lies within the interval "
                       "19 times out of 20. The game waits while the analysis runs."),
        this);
    explain->setWordWrap(true);
    layout->addWidget(explain);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    layout->addWidget(progress_);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(440, 360);
}

// Members are destroyed in reverse order, so game_ and settings_ go before job_; stopping first
// keeps the job from reading them after they are gone.
AnalysisWindow::~AnalysisWindow() {
    job_.Stop();
}

void AnalysisWindow::Analyse(const ujo::Game& g, const ujo::AnalysisSettings& settings) {
    std::vector<ujo::Decision> decisions = ujo::HumanDecisions(g);
    // A call for the same state, log length and decisions is skipped while it is running, once it
    // has settled, or when there is nothing to decide. A stopped, unsettled analysis is started
    // again.
    if (state_ == g.GameState && logSize_ == g.log.entries.size() && decisions_ == decisions &&
        (Running() || shown_.settled || decisions.empty()))
        return;
    // This must come before the fields are reset, since Stop reads Running() and shown_.
    Stop();
    state_ = g.GameState;
    logSize_ = g.log.entries.size();
    decisions_ = std::move(decisions);
    shown_ = {};
    table_->clear();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    if (decisions_.empty()) {
        note_->setText(QStringLiteral(
            "There is no decision of yours to analyse now. The analysis follows at your next "
            "decision while this window is open."));
        return;
    }
    // The job reads game_ and settings_ on its own, so it works on a copy of g.
    game_ = std::make_unique<ujo::Game>(g);
    settings_ = settings;
    note_->setText(QStringLiteral("Playing each option out from here..."));
    const int total = settings_.rollouts * static_cast<int>(decisions_.size());
    progress_->setRange(0, total);
    // Every rollout would flood the window: a few hundred steps fill the bar.
    const int step = std::max(1, total / 200);
    // The shared counter holds the last count posted. With step 3 and last 6, done 8 returns early
    // and done 9 posts. The compare-exchange lets only the caller that moves the counter from last
    // post that count.
    auto shown = std::make_shared<std::atomic<int>>(0);
    job_.Start(
        [this, shown, step](const std::atomic<bool>& cancel) {
            ujo::AnalysePosition(
                *game_, settings_, &cancel,
                [this](const ujo::Analysis& a) { job_.Post([this, a] { Show(a); }); },
                [this, shown, step](int done, int) {
                    int last = shown->load();
                    if (done - last < step || !shown->compare_exchange_strong(last, done)) return;
                    job_.Post([this, done] { progress_->setValue(done); });
                });
        },
        [this] { Finished(); });
    emit runningChanged(true);
}

void AnalysisWindow::Show(const ujo::Analysis& a) {
    shown_ = a;
    // Rows are rebuilt only when the number of options changes; otherwise the existing rows are
    // updated in place, indexed in the same order as a.options.
    if (table_->topLevelItemCount() != static_cast<int>(a.options.size())) {
        table_->clear();
        for (const ujo::OptionEstimate& o : a.options) {
            auto* item = new QTreeWidgetItem(table_);
            item->setText(kOption, QString::fromStdString(o.text));
            item->setTextAlignment(kMargin, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(kInterval, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        const ujo::OptionEstimate& o = a.options[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = table_->topLevelItem(i);
        const bool best = i == a.best;
        item->setText(kBest, best ? QStringLiteral("\u2605") : QString());
        item->setText(kMargin, MarginText(o.mean));
        item->setText(kInterval, MarginText(o.low) + QStringLiteral(" to ") + MarginText(o.high));
        // The best row is bold in every column; all other rows are set back to normal weight.
        QFont font = item->font(kOption);
        font.setBold(best);
        for (int c = kBest; c <= kInterval; ++c) item->setFont(c, font);
    }
    // The thinned progress may stop short of the total, so a finished or stopped analysis fills
    // the bar.
    if (a.settled || a.cancelled) progress_->setValue(progress_->maximum());
    QString text = QStringLiteral("Each option played out %1 times from here").arg(a.rollouts);
    if (a.cancelled) {
        text += QStringLiteral("; the analysis was stopped.");
    } else if (a.settled) {
        text += QStringLiteral(".");
    } else {
        text += QStringLiteral(" so far...");
    }
    note_->setText(text);
}

void AnalysisWindow::Finished() {
    emit runningChanged(false);
}

// Does nothing when no job runs. Otherwise the analysis is marked cancelled and redrawn, so the
// note says it was stopped.
void AnalysisWindow::Stop() {
    if (!Running()) return;
    job_.Stop();
    // The figures of the rounds finished so far stay.
    shown_.cancelled = true;
    if (shown_.options.empty()) {
        note_->setText(QStringLiteral("The analysis was stopped."));
    } else {
        Show(shown_);
    }
    emit runningChanged(false);
}

// Close and Escape end the dialog through done, and the title bar's close button through
// closeEvent; both stop the job.
void AnalysisWindow::done(int result) {
    Stop();
    QDialog::done(result);
}

void AnalysisWindow::closeEvent(QCloseEvent* e) {
    Stop();
    QDialog::closeEvent(e);
}

}  // namespace ujoui
