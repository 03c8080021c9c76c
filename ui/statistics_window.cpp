/*
 * Fills the Statistics dialog from a ujo::save::Statistics record. Show summarizes it into a table
 * with one row per summary row plus a bold All row, writes a sentence for games with decisions
 * taken back, and hands every game to the chart. StatisticsChart keeps its own vector of games and
 * repaints from it. It draws margins as bars on a left scale through zero and points lost as a
 * line on a right scale from zero, with both scales on the same grid lines. The reset button only
 * emits resetRequested.
 */
#include "ui/statistics_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ujoui {

namespace {

using ujo::save::GameStat;
using ujo::save::Summary;

// Shared by the bars, the points-lost line and the legend's swatches.
const QColor kWon(40, 150, 60);
const QColor kLost(200, 60, 50);
const QColor kPointsLost(40, 90, 200);

// One decimal with a true minus sign: -2.34 gives "−2.3" and 1.0 gives "+1.0", while anything
// within 0.05 of zero, which would print as 0.0, gets no sign.
QString Signed(double v) {
    const QString t = QString::number(std::abs(v), 'f', 1);
    return v < -0.05 ? QStringLiteral("\u2212") + t : v > 0.05 ? QStringLiteral("+") + t : t;
}

// Seven cells, for the columns from Played to Points lost. With no game played the result is the
// count and six blank cells, so the win rate never divides by zero; with no game reviewed, points
// lost is a dash. Three wins of seven give lround(42.86), shown as "43%".
QStringList SummaryCells(const Summary& s) {
    if (s.played == 0) return {QStringLiteral("0"), {}, {}, {}, {}, {}, {}};
    const QString lost =
        s.reviewed == 0 ? QStringLiteral("\u2013") : QString::number(s.meanLost, 'f', 1);
    return {QString::number(s.played),
            QString::number(s.won),
            QStringLiteral("%1%").arg(std::lround(100.0 * s.won / s.played)),
            Signed(s.meanMargin),
            QString::number(s.bestScore),
            QStringLiteral("%1 (best %2)").arg(s.streak).arg(s.bestStreak),
            lost};
}

}  // namespace

StatisticsChart::StatisticsChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chart"));
    setMinimumSize(360, 160);
    setAccessibleName(QStringLiteral("Chart of your games"));
}

// Takes the vector by value and moves it in, so the chart keeps its own copy; update schedules the
// repaint.
void StatisticsChart::setGames(std::vector<GameStat> games) {
    games_ = std::move(games);
    setAccessibleDescription(
        QStringLiteral("Your margin in each of %1 games, oldest first, and the points your "
                       "decisions lost where the game was reviewed.")
            .arg(games_.size()));
    update();
}

namespace {

// A step for about `lines` scale lines over `span` points: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int lines) {
    // A span of 23 over 5 lines gives raw 4.6 and power 1; 1 and 2 fall short, so the step is 5. A
    // raw of 6 passes all three and gets 10.
    const double raw = span / lines;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

}  // namespace

void StatisticsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm(font());
    // Room for the widest label expected, a minus and three digits, plus 8 pixels, kept free on
    // both sides for the two scales.
    const double labelWidth = fm.horizontalAdvance(QStringLiteral("\u2212888")) + 8;
    // Leaves a line above for the legend and a line below for the dates.
    const QRectF area =
        QRectF(rect()).adjusted(labelWidth, fm.height() + 12, -labelWidth, -(fm.height() + 8));
    const QColor text = palette().color(QPalette::Text);
    p.setPen(text);
    // An empty chart draws only its note: the scales, the slot width and the dates all need at
    // least one game.
    if (games_.empty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No games yet."));
        return;
    }
    // Margins on the left scale, through zero; points lost on the right one, from zero.
    double top = 5, bottom = -5, lostTop = 0;
    for (const GameStat& g : games_) {
        top = std::max(top, double(g.margin));
        bottom = std::min(bottom, double(g.margin));
        lostTop = std::max(lostTop, g.lost.value_or(0));
    }
    // Margins from -7 to 12 give span 19 and step 5; top rounds up to 15 and bottom down to -10,
    // so there are 5 lines. A span of at least 10 keeps the step at 2 or more, so every label is
    // whole.
    const double step = NiceStep(top - bottom, 5);
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    const int lines = static_cast<int>(std::lround((top - bottom) / step));
    // The right scale reuses the same count of lines so its labels sit on the left scale's grid: a
    // top of 8.3 over 5 lines gives step 2 and a maximum of 10. With no points lost the step is 1
    // and its labels are skipped.
    const double lostStep = lostTop > 0 ? NiceStep(lostTop, lines) : 1;
    const double lostMax = lostStep * lines;
    const auto y = [&](double v) {
        return area.top() + (top - v) / (top - bottom) * area.height();
    };
    const auto yLost = [&](double v) { return area.bottom() - v / lostMax * area.height(); };
    // Each game gets an equal slot in the vector's order, and x is the centre of that slot.
    const double slot = area.width() / static_cast<double>(games_.size());
    const auto x = [&](std::size_t i) {
        return area.left() + slot * (static_cast<double>(i) + 0.5);
    };

    for (int k = 0; k <= lines; ++k) {
        const double v = bottom + k * step;
        // The zero line is drawn thicker; 1e-9 absorbs the rounding of bottom + k * step.
        p.setPen(QPen(palette().color(QPalette::Mid), std::abs(v) < 1e-9 ? 1.5 : 0.5));
        p.drawLine(QPointF(area.left(), y(v)), QPointF(area.right(), y(v)));
        const QRectF left(0, y(v) - fm.height() / 2.0, area.left() - 4, fm.height());
        p.setPen(text);
        p.drawText(
            left, Qt::AlignRight | Qt::AlignVCenter,
            std::abs(v) < 1e-9 ? QStringLiteral("0") : Signed(v).remove(QStringLiteral(".0")));
        if (lostTop > 0) {
            const double lost = k * lostStep;
            p.setPen(kPointsLost);
            p.drawText(QRectF(area.right() + 4, yLost(lost) - fm.height() / 2.0, labelWidth - 4,
                              fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(lost));
        }
    }
    // Bars take 70% of the slot and are never narrower than one pixel.
    const double width = std::max(1.0, slot * 0.7);
    for (std::size_t i = 0; i < games_.size(); ++i) {
        const GameStat& g = games_[i];
        // A bar runs from zero to the margin, upward for a positive margin and downward for a
        // negative one; a margin of 0 gives a flat bar.
        const QRectF bar(QPointF(x(i) - width / 2, y(std::max(0, g.margin))),
                         QPointF(x(i) + width / 2, y(std::min(0, g.margin))));
        const QColor c = g.won ? kWon : kLost;
        p.setPen(QPen(c, 1.5));
        // A game with decisions taken back is drawn hollow, in the same colour.
        p.setBrush(g.takenBack > 0 ? QBrush(Qt::NoBrush) : QBrush(c));
        p.drawRect(bar);
    }
    QPainterPath lost;
    bool started = false;
    for (std::size_t i = 0; i < games_.size(); ++i) {
        // Games that were never reviewed are skipped, so the line joins the reviewed games across
        // the gaps.
        if (!games_[i].lost) continue;
        const QPointF at(x(i), yLost(std::max(0.0, *games_[i].lost)));
        if (started) {
            lost.lineTo(at);
        } else {
            lost.moveTo(at);
            started = true;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kPointsLost);
        p.drawEllipse(at, 2.5, 2.5);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPointsLost, 2));
    p.drawPath(lost);

    DrawLegendAndDates(p, area);
}

// Four legend entries run left to right along the top from the area's left edge; the third is a
// hollow swatch in the text colour, to match the hollow bars.
void StatisticsChart::DrawLegendAndDates(QPainter& p, const QRectF& area) const {
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::Text);
    const QString legend[] = {QStringLiteral("won, by your margin"), QStringLiteral("lost"),
                              QStringLiteral("hollow: decisions taken back"),
                              QStringLiteral("points your decisions lost (right scale)")};
    const QColor colours[] = {kWon, kLost, text, kPointsLost};
    double lx = area.left();
    for (int k = 0; k < 4; ++k) {
        const QRectF swatch(lx, 4 + fm.height() / 4.0, fm.height() / 2.0, fm.height() / 2.0);
        if (k == 2) {
            p.setPen(QPen(text, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(swatch);
        } else {
            p.fillRect(swatch, colours[k]);
        }
        lx += fm.height() * 0.75;
        p.setPen(text);
        p.drawText(QPointF(lx, 4 + fm.ascent()), legend[k]);
        lx += fm.horizontalAdvance(legend[k]) + fm.height();
    }
    // Only the first and last games are dated, from seconds since the epoch in local time;
    // paintEvent returns earlier when there are no games, so front and back exist.
    const auto date = [](const GameStat& g) {
        return QDateTime::fromSecsSinceEpoch(g.finished).toString(QStringLiteral("d MMM yyyy"));
    };
    const double base = area.bottom() + 4 + fm.ascent();
    p.drawText(QPointF(area.left(), base), date(games_.front()));
    const QString last = date(games_.back());
    p.drawText(QPointF(area.right() - fm.horizontalAdvance(last), base), last);
}

StatisticsWindow::StatisticsWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Statistics"));
    auto* layout = new QVBoxLayout(this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    layout->addWidget(note_);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("table"));
    // Nine columns: players and level, then the seven from SummaryCells.
    table_->setColumnCount(9);
    table_->setHorizontalHeaderLabels({QStringLiteral("Players"), QStringLiteral("Level"),
                                       QStringLiteral("Played"), QStringLiteral("Won"),
                                       QStringLiteral("Win rate"), QStringLiteral("Mean margin"),
                                       QStringLiteral("Best score"), QStringLiteral("Win streak"),
                                       QStringLiteral("Points lost per game")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(table_);
    apart_ = new QLabel(this);
    apart_->setObjectName(QStringLiteral("apart"));
    apart_->setWordWrap(true);
    layout->addWidget(apart_);
    chart_ = new StatisticsChart(this);
    layout->addWidget(chart_, 1);
    auto* buttons = new QHBoxLayout;
    // The button only emits resetRequested; the ampersand makes R its shortcut letter.
    reset_ = new QPushButton(QStringLiteral("&Reset Statistics..."), this);
    reset_->setAutoDefault(false);
    connect(reset_, &QPushButton::clicked, this, &StatisticsWindow::resetRequested);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(reset_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(820, 600);
}

void StatisticsWindow::Show(const ujo::save::Statistics& s, const QString& note) {
    const ujo::save::StatisticsTable t = ujo::save::Summarize(s);
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    table_->setRowCount(static_cast<int>(t.rows.size()) + 1);
    const auto put = [this](int row, const QStringList& cells, bool bold) {
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c < 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
            QFont f = item->font();
            f.setBold(bold);
            item->setFont(f);
            table_->setItem(row, c, item);
        }
    };
    int row = 0;
    for (const ujo::save::SummaryRow& r : t.rows) {
        put(row++,
            QStringList{QString::number(r.players), QString::fromLatin1(LevelName(r.level))} +
                SummaryCells(r.summary),
            false);
    }
    put(row, QStringList{QStringLiteral("All"), QString()} + SummaryCells(t.all), true);
    // t.takenBack appears only in this sentence, never as a table row.
    const Summary& a = t.takenBack;
    apart_->setText(
        a.played == 0
            ? QStringLiteral("No game with decisions taken back.")
            : QStringLiteral("Counted apart, games in which you took decisions back: %1 played, "
                             "%2 won, mean margin %3.")
                  .arg(a.played)
                  .arg(a.won)
                  .arg(Signed(a.meanMargin)));
    // The table shows every row, up to a screenful; the chart takes the rest.
    table_->resizeRowsToContents();
    // The header, the frame on both sides and every row, capped at 360 pixels so that the chart,
    // with stretch 1, gets the rest.
    int height = table_->horizontalHeader()->height() + 2 * table_->frameWidth();
    for (int r = 0; r < table_->rowCount(); ++r) height += table_->rowHeight(r);
    table_->setFixedHeight(std::min(height, 360));
    chart_->setGames(s.games);
    reset_->setEnabled(!s.games.empty());
}

}  // namespace ujoui
