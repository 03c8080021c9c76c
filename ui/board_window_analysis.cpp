// The board's side of learning from the computer: Game > Analyse Position scores the decision the
// human faces while the game waits, and Game > Review Game scores every decision of a finished
// game, the one just played or one kept in the data folder, where each finished game is written.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <ctime>
#include <memory>
#include <optional>
#include <variant>

#include "ai/decision.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "ui/analysis_window.h"
#include "ui/board_window.h"
#include "ui/regular_file.h"
#include "ui/review_window.h"

namespace ujoui {

namespace {

// The key of Analyse Position: free among the game's keys (F1, F3 to F5, F9, F11).
constexpr auto kAnalyseKey = Qt::Key_F6;

QString DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString GamesFolder() {
    const QString data = DataFolder();
    return data.isEmpty() ? QString() : data + QStringLiteral("/ujo/games");
}

}  // namespace

AnalysisWindow* BoardWindow::analysisWindow() const {
    return analysis_;
}

ReviewWindow* BoardWindow::reviewWindow() const {
    return review_;
}

bool BoardWindow::Analysing() const {
    return analysis_ && analysis_->Running();
}

void BoardWindow::BuildAnalysisActions(QMenu* game) {
    QAction* before = actions_.at("ShowHistory");
    analyse_ = new QAction(QStringLiteral("&Analyse Position"), this);
    analyse_->setObjectName(QStringLiteral("AnalysePosition"));
    analyse_->setShortcut(QKeySequence(kAnalyseKey));
    connect(analyse_, &QAction::triggered, this, &BoardWindow::AnalysePosition);
    reviewGame_ = new QAction(QStringLiteral("&Review Game"), this);
    reviewGame_->setObjectName(QStringLiteral("ReviewGame"));
    connect(reviewGame_, &QAction::triggered, this, &BoardWindow::ReviewFinishedGame);
    reviewStored_ = new QAction(QStringLiteral("Review &Stored Game..."), this);
    reviewStored_->setObjectName(QStringLiteral("ReviewStoredGame"));
    connect(reviewStored_, &QAction::triggered, this, &BoardWindow::ReviewStoredGame);
    auto* statistics = new QAction(QStringLiteral("Stat&istics..."), this);
    statistics->setObjectName(QStringLiteral("Statistics"));
    connect(statistics, &QAction::triggered, this, &BoardWindow::ShowStatistics);
    game->insertActions(before, {analyse_, reviewGame_, reviewStored_, statistics});
    for (QAction* a : {analyse_, reviewGame_, reviewStored_, statistics})
        actions_[a->objectName().toStdString()] = a;
    game->insertSeparator(before);
}

void BoardWindow::UpdateAnalysisActions() {
    if (!analyse_) return;
    const bool free = !Thinking() && !Analysing();
    // While the computer players think the game is on its way: the menu as last shown stands.
    actions_.at("TakeBack")->setEnabled(free && shownMenu_.TakeBack.enabled);
    actions_.at("Redo")->setEnabled(free && shownMenu_.Redo.enabled);
    if (!free) {
        analyse_->setEnabled(false);
        reviewGame_->setEnabled(false);
        return;
    }
    analyse_->setEnabled(!ujo::HumanDecisions(game_).empty());
    reviewGame_->setEnabled(game_.GameState == ujo::state::GameOver);
}

void BoardWindow::AnalysePosition() {
    if (Thinking() || closing_) return;
    if (!analysis_) {
        analysis_ = new AnalysisWindow(this);
        analysis_->move(PlaceOverBoard(analysis_->size()));
        connect(analysis_, &AnalysisWindow::runningChanged, this, [this](bool running) {
            if (running) {
                board_->setCursor(Qt::BusyCursor);
            } else {
                board_->unsetCursor();
            }
            UpdateAnalysisActions();
        });
    }
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
    analysis_->Analyse(game_, analysisSettings);
}

// After every action: an open analysis moves on to the decision the game now waits for.
void BoardWindow::RefreshAnalysis() {
    if (analysis_ && analysis_->isVisible() && !Thinking())
        analysis_->Analyse(game_, analysisSettings);
}

void BoardWindow::ReviewFinishedGame() {
    if (Thinking() || game_.GameState != ujo::state::GameOver) return;
    ShowReview(game_.log, QStringLiteral("The game just played."));
}

// A stored game is a record of its own: it can be reviewed while the computer players think.
void BoardWindow::ReviewStoredGame() {
    const QString folder = GamesFolder();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Review Stored Game"),
        folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder,
        QStringLiteral("Ujo games (*.json)"));
    if (!path.isEmpty()) ReviewGamesFile(path);
}

void BoardWindow::ReviewGamesFile(const QString& path) {
    const FileRead read = ReadRegularFile(path, qint64(ujo::save::kMaxGamesFileSize));
    if (!read.bytes || read.tooLarge) {
        MessageBox("This file cannot be reviewed: it cannot be read as an Ujo game.", ujo::kTitle,
                   false);
        return;
    }
    const auto games = ujo::save::ReadGamesFile(
        std::string_view(read.bytes->constData(), static_cast<std::size_t>(read.bytes->size())));
    if (const auto* problem = std::get_if<ujo::save::LoadProblem>(&games)) {
        MessageBox(problem->message, ujo::kTitle, false);
        return;
    }
    const QString when =
        QFileInfo(path).lastModified().toString(QStringLiteral("d MMMM yyyy, hh:mm"));
    ShowReview(
        std::get<ujo::GameLog>(games),
        QStringLiteral("The game finished on %1 (%2).").arg(when, QFileInfo(path).fileName()));
}

void BoardWindow::ShowReview(const ujo::GameLog& log, const QString& which) {
    if (!review_) {
        review_ = new ReviewWindow(this);
        review_->move(PlaceOverBoard(review_->size()));
    }
    review_->show();
    review_->raise();
    review_->activateWindow();
    review_->Review(log, which, reviewSettings);
}

// Each finished game goes to the data folder for a later review; the newest are kept.
void BoardWindow::KeepFinishedGame() {
    const QString data = DataFolder();
    if (!keepsFiles_ || data.isEmpty() || !game_.log.valid) return;
    const std::time_t now = std::time(nullptr);
    const auto written =
        ujo::save::WriteFinishedGame(QFile::encodeName(data).toStdString(), game_, now);
    std::string file;
    if (written.index() == 1) {
        // Told once the end of the game has been shown, not in the middle of it.
        QTimer::singleShot(0, this, [this, why = std::get<1>(written)] {
            MessageBox("This game could not be kept for a later review (" + why + ").", ujo::kTitle,
                       false);
        });
        file = "unkept-" + std::to_string(now);  // counted all the same
    } else {
        file = QFileInfo(QString::fromStdString(std::get<0>(written))).fileName().toStdString();
    }
    const ujo::save::GameStat game = ujo::save::StatOfGame(game_, now, file);
    RecordStatistics(game);
    // The points his decisions lost follow when the review is done; a review still at work for
    // an earlier game gives way, and that game is counted without them.
    auto lost = std::make_shared<std::optional<double>>();
    auto base = std::make_shared<ujo::Game>(game_);
    const ujo::ReviewSettings settings = statisticsReview;
    statisticsJob_.Start(
        [lost, base, settings](const std::atomic<bool>& cancel) {
            ujo::QuietPorts ports;
            base->ports = &ports;
            const ujo::Review r = ujo::ReviewGame(*base, base->log, settings, &cancel);
            if (!r.cancelled && r.problem.empty()) *lost = r.totalLost;
        },
        [this, lost, game] {
            if (!*lost) return;
            ujo::save::GameStat reviewed = game;
            reviewed.lost = *lost;
            RecordStatistics(reviewed);
        });
}

}  // namespace ujoui
