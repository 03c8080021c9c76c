/*
 * Builds the review dialog: the human's scored decisions, a summary, a progress bar and buttons on
 * the left, and the past board with each option's margin on the right. Review stops any earlier
 * job, then runs ujo::ReviewGame through job_, which hands progress and the finished Review back
 * with job_.Post; Finished fills the list and the summary. Selecting a row calls ShowRow, which
 * replays a copy of base_ up to that decision. job_ is also stopped in done() and in the
 * destructor, because the job's callbacks reach members through this.
 */
#include "ui/review_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "ai/computer_players.h"
#include "ai/game_log.h"
#include "game/rules.h"
#include "ui/analysis_window.h"
#include "ui/board_view.h"

namespace ujoui {

namespace {

// The past board is drawn at this share of its size beside the list.
constexpr double kBoardScale = 0.62;

// Every column sizes to its contents except the one at index stretch, which takes the spare width;
// the list starts flat, and Finished decorates it only when a fold line exists.
QTreeWidget* MakeTable(QWidget* parent, const QStringList& headers, int stretch) {
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setHeaderLabels(headers);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    return t;
}

// The caption ShowRow puts back whenever no decision is shown.
const QString kChooseNote =
    QStringLiteral("Choose a decision in the list to see the board as it stood then.");
// A decision whose loss rounds to nothing in the list: it is folded away with the others.
constexpr double kNoLoss = 0.05;
// The costliest decisions the summary names.
constexpr int kNamedInSummary = 3;
// The review's row shown by an item of the list, or -1 for the line that folds the rest.
constexpr int kRowRole = Qt::UserRole;

QString Interval(double low, double high) {
    return MarginText(low) + QStringLiteral(" to ") + MarginText(high);
}

}  // namespace

ReviewWindow::ReviewWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowTitle(QStringLiteral("Review Game"));
    // base_ is given quiet ports and the built-in players before StartUp, so the review and every
    // replay in ShowRow begin from the same started record.
    base_.ports = &ports_;
    base_.seats = &ujo::BuiltInPlayers();
    ujo::StartUp(base_, nullptr, 1);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    title_ = new QLabel(this);
    title_->setWordWrap(true);
    left->addWidget(title_);
    // Column 2, the player's own choice, takes the spare width.
    rows_ = MakeTable(this,
                      {QStringLiteral("Epoch"), QStringLiteral("Turn"), QStringLiteral("You"),
                       QStringLiteral("Search prefers"), QStringLiteral("Points lost"),
                       QStringLiteral("95% interval")},
                      2);
    rows_->setObjectName(QStringLiteral("rows"));
    left->addWidget(rows_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    left->addWidget(summary_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    left->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(QStringLiteral("Cancel Review"), this);
    // Not auto-default, so pressing Enter in the dialog does not cancel a running review.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ReviewWindow::Cancel);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    // Rejecting goes through the overridden done, which stops the job.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close);
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    board_ = new BoardView(kBoardScale, this);
    board_->setObjectName(QStringLiteral("board"));
    right->addWidget(board_);
    boardNote_ = new QLabel(kChooseNote, this);
    boardNote_->setObjectName(QStringLiteral("caption"));
    boardNote_->setWordWrap(true);
    right->addWidget(boardNote_);
    options_ = MakeTable(this,
                         {QStringLiteral(""), QStringLiteral("Option"), QStringLiteral("Margin"),
                          QStringLiteral("95% interval")},
                         1);
    options_->setObjectName(QStringLiteral("options"));
    options_->setSelectionMode(QAbstractItemView::NoSelection);
    right->addWidget(options_, 1);
    layout->addLayout(right);

    // The board and its caption follow the selection: with no row selected they show none.
    connect(rows_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The fold line carries -1, and ShowRow treats -1 like no selection: it shows the start
        // board and the note.
        const QList<QTreeWidgetItem*> chosen = rows_->selectedItems();
        ShowRow(chosen.isEmpty() ? -1 : chosen.front()->data(0, kRowRole).toInt());
    });
    resize(1120, 680);
}

ReviewWindow::~ReviewWindow() {
    job_.Stop();
}

void ReviewWindow::Review(const ujo::GameLog& log, const QString& which,
                          const ujo::ReviewSettings& settings) {
    // Stopped before log_ is replaced, because a running job reads log_ and base_ through this.
    job_.Stop();
    log_ = log;
    review_ = {};
    rows_->clear();
    rows_->setRootIsDecorated(false);
    ShowRow(-1);
    title_->setText(which);
    summary_->setText(QStringLiteral("Replaying the game and scoring each of your decisions..."));
    // A range of 0 to 1 at value 0 until the first progress report sets the real total.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    cancel_->setEnabled(true);
    job_.Start(
        [this, settings](const std::atomic<bool>& cancel) {
            const ujo::Review r =
                ujo::ReviewGame(base_, log_, settings, &cancel, [this](int done, int total) {
                    job_.Post([this, done, total] {
                        progress_->setRange(0, total);
                        progress_->setValue(done);
                    });
                });
            job_.Post([this, r] { Finished(r); });
        },
        [] {});
}

void ReviewWindow::Finished(const ujo::Review& r) {
    review_ = r;
    cancel_->setEnabled(false);
    progress_->setValue(progress_->maximum());
    // A problem replaces the summary and leaves the list empty.
    if (!r.problem.empty()) {
        summary_->setText(QString::fromStdString(r.problem));
        return;
    }
    // The decisions that cost something are listed; those that cost nothing are folded under
    // one line, so that the few that matter stand out.
    QTreeWidgetItem* fold = nullptr;
    int folded = 0;
    for (std::size_t k = 0; k < r.rows.size(); ++k) {
        const ujo::ReviewRow& row = r.rows[k];
        // kNoLoss is half of the list's last printed digit: a loss of 0.04 would print as 0.0 with
        // %.1f, so it counts as none.
        const bool noLoss = row.lost < kNoLoss;
        // The fold line is made at the first row with no loss, so with the rows costliest first it
        // follows every costly row; carrying only ItemIsEnabled, it cannot be selected.
        if (noLoss && !fold) {
            fold = new QTreeWidgetItem(rows_);
            fold->setData(0, kRowRole, -1);
            fold->setFlags(Qt::ItemIsEnabled);
            fold->setFirstColumnSpanned(true);
        }
        auto* item = noLoss ? new QTreeWidgetItem(fold) : new QTreeWidgetItem(rows_);
        folded += noLoss ? 1 : 0;
        // Each item keeps its index into r.rows, which the selection handler and itemOf read back.
        item->setData(0, kRowRole, static_cast<int>(k));
        item->setText(0, QString::number(row.epoch));
        item->setText(1, QString::number(row.turn));
        item->setText(2, QString::fromStdString(row.chosenText));
        item->setText(3, QString::fromStdString(row.bestText));
        item->setText(4, noLoss ? QStringLiteral("none") : QString::asprintf("%.1f", row.lost));
        item->setText(5, noLoss ? QString() : Interval(row.low, row.high));
        for (int c : {0, 1, 4, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (noLoss) {
            for (int c = 0; c <= 5; ++c)
                item->setForeground(c, palette().color(QPalette::PlaceholderText));
        }
    }
    if (fold) {
        fold->setText(0, folded == 1 ? QStringLiteral("1 decision with no loss")
                                     : QStringLiteral("%1 decisions with no loss").arg(folded));
        rows_->setRootIsDecorated(true);
    }
    // %.0f rounds the total: 12.46 reads "about 12 points".
    QString text = QStringLiteral("Decisions that cost you about %1 points.")
                       .arg(QString::asprintf("%.0f", r.totalLost));
    QStringList costliest;
    // Names at most kNamedInSummary rows from the front and stops at the first with no loss, which
    // assumes the rows are ordered costliest first.
    for (std::size_t k = 0; k < r.rows.size() && costliest.size() < kNamedInSummary; ++k) {
        const ujo::ReviewRow& row = r.rows[k];
        if (row.lost < kNoLoss) break;
        costliest << QStringLiteral("epoch %1, turn %2: %3 (%4 points)")
                         .arg(row.epoch)
                         .arg(row.turn)
                         .arg(QString::fromStdString(row.chosenText))
                         .arg(QString::asprintf("%.1f", row.lost));
    }
    if (!costliest.isEmpty()) {
        // One row gives " The costliest: epoch 2, turn 5: ... (4.3 points)."; two or three give "
        // The 3 costliest: " followed by the rows joined with semicolons.
        text +=
            (costliest.size() == 1 ? QStringLiteral(" The costliest: ")
                                   : QStringLiteral(" The %1 costliest: ").arg(costliest.size())) +
            costliest.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    if (r.cancelled)
        text += QStringLiteral(
            " The review was cancelled: only the decisions "
            "scored until then are listed.");
    // Replaces everything said so far; a cancelled review with no rows keeps the total and the
    // cancel note instead.
    if (r.rows.empty() && !r.cancelled)
        text = QStringLiteral("None of your decisions in this game left you a choice.");
    summary_->setText(text);
}

// Walks every item, folded children included; row must be non-negative, so -1 never returns the
// fold line.
QTreeWidgetItem* ReviewWindow::itemOf(int row) const {
    for (QTreeWidgetItemIterator it(rows_); *it; ++it) {
        if ((*it)->data(0, kRowRole).toInt() == row && row >= 0) return *it;
    }
    return nullptr;
}

// Only top-level items are checked, and the fold line is the one top-level item that carries a
// negative row.
QTreeWidgetItem* ReviewWindow::foldedLine() const {
    for (int k = 0; k < rows_->topLevelItemCount(); ++k) {
        if (rows_->topLevelItem(k)->data(0, kRowRole).toInt() < 0) return rows_->topLevelItem(k);
    }
    return nullptr;
}

void ReviewWindow::Cancel() {
    if (!Running()) return;
    // The review stops at its next rollout and hands over what it has scored.
    job_.RequestStop();
    summary_->setText(QStringLiteral("Cancelling the review..."));
    // Disabled so the stop is requested only once; the summary is rewritten when Finished arrives.
    cancel_->setEnabled(false);
}

void ReviewWindow::ShowRow(int row) {
    options_->clear();
    // -1, any index past the rows, and every index while review_ is empty all show the start board
    // and the note.
    if (row < 0 || row >= static_cast<int>(review_.rows.size())) {
        board_->setBoard(base_.board);
        boardNote_->setText(kChooseNote);
        return;
    }
    const ujo::ReviewRow& r = review_.rows[static_cast<std::size_t>(row)];
    // A fresh copy of base_ is replayed up to the decision's log entry, so each replay starts from
    // the record after start-up.
    ujo::Game g = base_;
    ujo::ReplayGame(g, log_, r.entry);
    board_->setBoard(g.board);
    boardNote_->setText(QStringLiteral("Epoch %1, turn %2: the board as it stood when you chose "
                                       "\u201c%3\u201d.")
                            .arg(r.epoch)
                            .arg(r.turn)
                            .arg(QString::fromStdString(r.chosenText)));
    for (const ujo::OptionScore& o : r.options) {
        auto* item = new QTreeWidgetItem(options_);
        // The first column marks the search's preference, the player's choice, or both when they
        // are the same decision.
        const bool best = o.decision == r.best;
        const bool mine = o.decision == r.chosen;
        item->setText(0, best && mine ? QStringLiteral("Best, yours")
                         : best       ? QStringLiteral("Best")
                         : mine       ? QStringLiteral("Yours")
                                      : QString());
        // Described on the replayed game g, the state in which the decision was made.
        item->setText(1, QString::fromStdString(ujo::DescribeDecision(g, o.decision)));
        item->setText(2, MarginText(o.mean));
        // 1.96 standard errors on each side give a 95% interval: a mean of 2.0 with se 0.5 spans
        // 1.02 to 2.98.
        item->setText(3, Interval(o.mean - 1.96 * o.se, o.mean + 1.96 * o.se));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        QFont font = item->font(1);
        font.setBold(best);
        for (int c = 0; c <= 3; ++c) item->setFont(c, font);
    }
}

void ReviewWindow::done(int result) {
    // accept, reject and Escape all pass through done, so the job is stopped before the dialog
    // closes.
    job_.Stop();
    QDialog::done(result);
}

}  // namespace ujoui
