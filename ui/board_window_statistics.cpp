// Take Back and Redo, which replay the game from its log as an action of the human's, and the
// statistics of his finished games: recorded as each game ends, shown in their own window.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <variant>

#include "ai/take_back.h"
#include "ui/board_window.h"
#include "ui/disk_writer.h"
#include "ui/kept_game.h"
#include "ui/regular_file.h"
#include "ui/statistics_window.h"

namespace ujoui {

StatisticsWindow* BoardWindow::statisticsWindow() const {
    return statistics_;
}

void BoardWindow::TakeBackOrRedo(bool redo) {
    if (Thinking() || Analysing() || closing_) return;
    const ujo::MenuItem& item = redo ? game_.board.menu.Redo : game_.board.menu.TakeBack;
    if (!item.enabled) return;
    if (!(redo ? ujo::Redo(game_) : ujo::TakeBack(game_))) {
        MessageBox(redo ? "The decision cannot be made again: the game does not replay from its "
                          "record."
                        : "The decision cannot be taken back: the game does not replay from its "
                          "record.",
                   ujo::kTitle, false);
        return;
    }
    menuFresh_ = true;
    Sync();
    // The keyboard starts from the board, on no button that would commit the decision at once.
    board_->setFocus(Qt::OtherFocusReason);
    AfterAction();
}

void BoardWindow::RecordStatistics(const ujo::save::GameStat& game) {
    const QString path = StatisticsPath();
    if (!keepsFiles_ || path.isEmpty()) return;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning("ujo: the statistics cannot be kept: no folder for them");
        return;
    }
    // Read, updated and written on the writer's thread, in turn with the program's other files.
    const std::string file = QFile::encodeName(path).toStdString();
    writer_->WriteMade(file, [this, file, game] {
        std::string aside;
        std::string text = ujo::save::StatisticsWithGame(file, game, &aside);
        if (!aside.empty()) {
            qWarning("ujo: %s", aside.c_str());
            QMetaObject::invokeMethod(
                this, [this, aside] { statisticsNote_ = QString::fromStdString(aside); },
                Qt::QueuedConnection);
        }
        return text;
    });
    // An open window counts the game at once.
    if (statistics_ && statistics_->isVisible()) RefreshStatistics();
}

void BoardWindow::ShowStatistics() {
    if (!statistics_) {
        statistics_ = new StatisticsWindow(this);
        statistics_->move(PlaceOverBoard(statistics_->size()));
        connect(statistics_, &StatisticsWindow::resetRequested, this,
                &BoardWindow::ResetStatistics);
    }
    RefreshStatistics();
    statistics_->show();
    statistics_->raise();
    statistics_->activateWindow();
}

void BoardWindow::RefreshStatistics() {
    if (!statistics_) return;
    if (keepsFiles_) writer_->Flush();         // the game just recorded is in the file
    QCoreApplication::sendPostedEvents(this);  // and a note of a file set aside has arrived
    ujo::save::Statistics stats;
    QString note = statisticsNote_;
    const QString path = StatisticsPath();
    const FileRead read =
        path.isEmpty() ? FileRead{} : ReadRegularFile(path, qint64(ujo::save::kMaxStatisticsSize));
    if (read.tooLarge) {
        note = QStringLiteral("The statistics file is too large to be read.");
    } else if (read.bytes) {
        auto got = ujo::save::ReadStatistics(std::string_view(
            read.bytes->constData(), static_cast<std::size_t>(read.bytes->size())));
        if (auto* s = std::get_if<ujo::save::Statistics>(&got)) {
            stats = std::move(*s);
        } else {
            note = QString::fromStdString(std::get<ujo::save::LoadProblem>(got).message) +
                   QStringLiteral(" It will be set aside when your next game is recorded.");
        }
    } else if (!read.problem.isEmpty()) {
        note = QStringLiteral("The statistics file cannot be read (%1).").arg(read.problem);
    }
    if (!keepsFiles_) {
        note = QStringLiteral(
            "This copy of Ujo records no games: the statistics are those of "
            "the copy that was opened first.");
    }
    statistics_->Show(stats, note);
    if (!keepsFiles_) statistics_->resetButton()->setEnabled(false);
}

void BoardWindow::ResetStatistics() {
    if (!keepsFiles_ || StatisticsPath().isEmpty()) return;
    if (!MessageBox("Reset your statistics? Every game they count so far will be forgotten.",
                    ujo::kTitle, true))
        return;
    // The review of the last game must not bring it back.
    statisticsJob_.Stop();
    statisticsNote_.clear();
    writer_->Write(QFile::encodeName(StatisticsPath()).toStdString(),
                   ujo::save::StatisticsText({}));
    RefreshStatistics();
}

}  // namespace ujoui
