// Game > Statistics: the player's games by player count and level as a table, and a chart of
// his margins and the points his decisions lost, game by game. The figures come from the
// statistics file beside the kept games.
#pragma once

#include <QDialog>
#include <QWidget>

#include "save/statistics.h"

class QLabel;
class QPushButton;
class QTableWidget;

class QPainter;

namespace ujoui {

// The chart: a bar per game for his margin (green when he won, red when he lost, hollow when he
// took decisions back), and a line through the points lost of the reviewed games.
class StatisticsChart : public QWidget {
    Q_OBJECT
  public:
    explicit StatisticsChart(QWidget* parent);
    void setGames(std::vector<ujo::save::GameStat> games);
    QSize sizeHint() const override { return {560, 220}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The legend above the chart's area, the dates of the first and the latest game below it.
    void DrawLegendAndDates(QPainter& p, const QRectF& area) const;

    std::vector<ujo::save::GameStat> games_;
};

class StatisticsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit StatisticsWindow(QWidget* parent);

    // Shows the statistics; `note` tells of a file that could not be read.
    void Show(const ujo::save::Statistics& s, const QString& note);
    QTableWidget* table() const { return table_; }
    StatisticsChart* chart() const { return chart_; }
    QPushButton* resetButton() const { return reset_; }
    QLabel* note() const { return note_; }

  signals:
    void resetRequested();

  private:
    QLabel* note_;
    QTableWidget* table_;
    QLabel* apart_;
    StatisticsChart* chart_;
    QPushButton* reset_;
};

}  // namespace ujoui
