// The main window: a view of the engine's board model. One widget per named control at the
// model's geometry; clicks, double-clicks, keys and menu items go to the engine's handlers, and the
// model is copied to the widgets after every handled event and before every modal box.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai/analysis.h"
#include "ai/computer_players.h"
#include "ai/expert.h"
#include "ai/review.h"
#include "game/record.h"
#include "save/statistics.h"
#include "ui/aux_windows.h"
#include "ui/background_job.h"
#include "ui/readme_window.h"

class QAction;
class QLabel;
class QLockFile;
class QMenu;
class QPlainTextEdit;
class QScreen;
class QTimer;

namespace ujoui {

class AnalysisWindow;
class ControlWidget;
class DiskWriter;
class FocusMark;
class Letterbox;
class ReviewWindow;
class StatisticsWindow;
class StepChannel;
class WorkerPorts;

class BoardWindow : public QMainWindow, public ujo::Ports {
    Q_OBJECT

  public:
    explicit BoardWindow(QWidget* parent = nullptr);
    ~BoardWindow() override;

    // Opening the main window: the settings text (nullptr when there is no file) and the seed.
    void StartUp(const std::string* settingsText, std::uint64_t seed);
    // Reads "ujo.ini" from the current working directory, starts up with a clock seed, puts the
    // window where the window-place file beside it says (or at a size that fits the screen) and
    // brings back the game kept at the last close. A copy started while another holds the
    // folder asks the player; false when he chose not to open it.
    bool StartUpFromFiles();
    // Writes the window-place file beside "ujo.ini"; false when it could not be written.
    bool SaveWindowPlace() const;
    // The kept game, if any, comes back on the board; one that cannot be read is set aside with
    // a message.
    void RestoreSavedGame();
    // Keeps a game that is still being played for the next start; mayTell shows a failure.
    void KeepUnfinishedGame(bool mayTell);
    // Waits until every file asked for so far is written.
    void FlushFiles();
    // Closes as Exit does, without a question (a request to end from the system).
    void CloseWithoutQuestion();
    // Whether this window keeps its files (a second copy of the program does not).
    bool KeepsFiles() const { return keepsFiles_; }

    // Whether computer players are at work off the board's thread; the board takes no input.
    bool Thinking() const { return worker_.joinable(); }
    // Runs the event loop until the computer players are done (tests and tools).
    void WaitWhileThinking();

    ujo::Game& game() { return game_; }
    // The budget the computer players search with; tests set one that does not stop on the
    // clock, so that their games repeat on a slow build.
    ujo::ExpertSettings& expertSettings() { return expertSettings_; }
    // Copies the model to the widgets, touching only what changed.
    void Sync();

    // The widget of a named control ("button1", "SunTiles" with index 5), or nullptr.
    QWidget* Control(const QString& name, int index = -1) const;
    QAction* Action(const QString& menuItem) const;
    // The board at its current scale; the area around it is the letterbox.
    QWidget* Board() const { return board_; }
    // Board pixels per logical pixel of the board model.
    double BoardScale() const { return scale_; }
    // While the window is being resized, pictures are stretched from their last drawing; a
    // moment after the size stops changing, they are drawn afresh at the new size.
    bool Resizing() const { return resizing_; }
    HistoryWindow* historyWindow() const { return history_; }
    CompositionWindow* compositionWindow() const { return composition_; }
    AboutWindow* aboutWindow() const { return about_; }
    ReadmeWindow* readmeWindow() const { return readme_; }
    AnalysisWindow* analysisWindow() const;
    ReviewWindow* reviewWindow() const;
    StatisticsWindow* statisticsWindow() const;
    // Whether the analysis of the human's decision runs; the board takes no input meanwhile.
    bool Analysing() const;
    // Reviews the game kept in a games file; a file that is not one is refused with a message.
    void ReviewGamesFile(const QString& path);
    // The search budgets of the analysis and the review; tests make them small.
    ujo::AnalysisSettings analysisSettings;
    ujo::ReviewSettings reviewSettings;
    // The review that finds the points lost of a finished game for the statistics, in the
    // background on one thread.
    ujo::ReviewSettings statisticsReview{48, 1, 0};
    // Whether that review is still at work.
    bool ReviewingForStatistics() const { return statisticsJob_.Running(); }

    // Where the read-me is looked for, and, when set, how its window's Open in Editor button
    // opens it in place of the desktop's opener and the editors; tests set both.
    QString readmePath;
    std::function<bool(const QString&)> openFile;

    // Called at the moments of a start that a kill test stops it at: "before restore", "restoring"
    // (the marker is down, the saved game not yet read) and "shown" (the restored board has been
    // painted and the marker taken up).
    std::function<void(const char*)> startMoment;

    // A click or double-click on a named control, as the widgets signal it, goes to the engine.
    void ControlClicked(const std::string& name, int index);
    void ControlDoubleClicked(const std::string& name, int index);

    // Ports
    bool MessageBox(const std::string& text, const std::string& title, bool okCancel) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposed) override;
    std::string TimeText() override;
    std::string DateText() override;
    void Focus(const std::string& control) override;
    void ShowHistoryWindow(const std::string& text) override;
    void OpenReadme() override;
    void ShowComposition() override;
    void ShowAbout() override;
    void CloseMainWindow() override;
    void GameStarted() override;
    void GameOver() override;

  signals:
    // Emitted after the board has painted for the first time; the start-up benchmark waits for it.
    void firstPainted();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Binding {
        const ujo::Control* model;
        QWidget* widget;
        ujo::Control shown;
        bool fresh;
        std::string name;
        int index;
        int fontPx = 0;  // for the buttons and the status history, which draw their own text
        bool bold = false;
        int partner = -1;  // the binding whose model this one's accessible name also reads
        bool accessibleStale = true;
    };

    void BuildBoard();
    // The focus goes to the board itself, where no key commits a decision.
    void FocusBoard();
    // After a box: a turn button that would commit a decision gives the focus back to the board.
    void FocusAfterBox();
    bool CommitsDecision(const QWidget* w) const;
    void UpdateFocusMark();
    void BuildControl(const std::string& name, int index = -1);
    void BuildStartHint();
    void PlaceStartHint();
    void BuildControls();
    void BuildButtons();
    void PairPartners();
    void SetResizing(bool resizing);
    void BuildMenus();
    void BuildKeys();
    static void AddStandardFullScreenKeys(QAction* a);
    void ToggleFullScreen();
    void SunKey(int k);
    void Bind(const std::string& name, int index, QWidget* widget, int fontPx = 0,
              bool bold = false);
    void Apply(Binding& b);
    void Rescale(double scale);
    void PlaceScaled(Binding& b);
    void LayOutStatusLine(Binding& b);
    void UpdateAccessibleTexts(bool all);
    void HideCoveredFromScreenReaders();
    double FittingScale() const;
    QSize FittingSize() const;
    void FitMinimumToScreen();
    QString ScreenKeyOf(const QScreen* s) const;
    void MenuTriggered(const std::string& item);
    void BuildLevelGroup(QMenu* options);
    static bool IsLevel(const std::string& item);
    void ChooseLevel(const std::string& item);
    void ShowLevel(const ujo::Menu& m);
    void ButtonPressed(const std::string& name);
    std::vector<std::vector<QWidget*>> CursorRows() const;
    bool CursorKey(int key);
    void ActOnPiece(QWidget* piece, std::size_t row, std::size_t col);
    void MenuWhileThinking(const std::string& item);
    void AskExitKeepingNothing();
    void BeginBox();
    void EndBox();
    void CentreBox(QWidget* box) const;
    void Key(const char* key);
    QPoint PlaceOverBoard(QSize outer) const;
    void WatchSessionEnd();
    void RestoreWindowPlace();
    void StepAsideFromTheFirstCopy();
    bool LockFolder();
    void ReadOptions();
    void WriteOptionFiles();
    std::string WriteOptionFilesNow();
    // A human action on the board: on this thread, or with Expert Opponents on a worker, on a
    // copy of the record, while the window shows the board as it was. `then` follows on this
    // thread once the window shows the step's end.
    void RunStep(std::function<void(ujo::Game&)> step, std::function<void()> then = {});
    void StepDone(const StepChannel* channel);
    // Ends a step in progress for good: the window is closing.
    void StopThinking();
    // The step's record becomes the window's: at its end, and, while it waits for the window,
    // to show the board as it stands.
    void ShowStepRecord(ujo::Game record);
    void ShowWhoIsThinking();
    void ShowThinking(const QString& who);
    void AfterAction();
    void DropRestoreMarker();
    // Analyse Position and Review Game: the window's own items of the Game menu.
    void BuildAnalysisActions(QMenu* game);
    void UpdateAnalysisActions();
    void AnalysePosition();
    void RefreshAnalysis();
    void ReviewFinishedGame();
    void ReviewStoredGame();
    void ShowReview(const ujo::GameLog& log, const QString& which);
    void KeepFinishedGame();
    void DropKeptGame();
    // Take Back and Redo: the game replayed from its log, as an action of the human's.
    void TakeBackOrRedo(bool redo);
    // Game > Statistics, and the file behind it, written by the writer's thread.
    void ShowStatistics();
    void RefreshStatistics();
    void RecordStatistics(const ujo::save::GameStat& game);
    void ResetStatistics();
    friend class WorkerPorts;

    ujo::Game game_;
    Letterbox* letterbox_ = nullptr;
    QWidget* board_ = nullptr;
    QWidget* statusLine_ = nullptr;
    QLabel* startHint_ = nullptr;
    QPointer<FocusMark> focusMark_;
    QMetaObject::Connection focusWatch_;  // ended before the board's widgets are
    QMetaObject::Connection screenWatch_;
    // The turn button the focus left for the board when its meaning changed (Pass became
    // Cancel): Tab goes on from it in the board's order.
    QPointer<QWidget> tabFrom_;
    int boxesOpen_ = 0;
    bool exitConfirmed_ = false;  // Game > Exit was answered with OK: the window may close
    double scale_ = 1.0;
    bool resizing_ = false;
    QTimer* settle_ = nullptr;
    std::vector<Binding> bindings_;
    std::map<std::string, QWidget*> widgets_;  // "name" or "name(index)"
    std::map<std::string, QAction*> actions_;
    ujo::Menu shownMenu_;
    bool menuFresh_ = true;
    int turnMarker_ = -1;  // the marker's binding
    int namedTurn_ = 0;    // the player its accessible name was made for
    std::string pendingFocus_;
    bool painted_ = false;
    QPointer<HistoryWindow> history_;
    QPointer<CompositionWindow> composition_;
    QPointer<AboutWindow> about_;
    QPointer<ReadmeWindow> readme_;
    QPointer<AnalysisWindow> analysis_;
    QPointer<ReviewWindow> review_;
    QPointer<StatisticsWindow> statistics_;
    QString statisticsNote_;  // a damaged statistics file set aside, for the window to tell
    QAction* analyse_ = nullptr;
    QAction* reviewGame_ = nullptr;
    QAction* reviewStored_ = nullptr;

    // Files: written off the board's thread, one writer for the folder at a time.
    std::unique_ptr<DiskWriter> writer_;
    std::vector<std::unique_ptr<QLockFile>> locks_;  // the folders whose files this copy keeps
    bool keepsFiles_ = false;
    bool restoreMarker_ = false;  // set while a restored game has not yet been shown
    std::string writtenSettings_, writtenOptions_;

    // The computer players' step on a worker thread.
    struct Step;
    std::unique_ptr<Step> step_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool closing_ = false;
    std::optional<ujo::Game> before_;  // the game before the human's action in progress
    ujo::ExpertSettings expertSettings_;
    ujo::ComputerPlayers players_;  // the game's, searching with expertSettings_
    BackgroundJob statisticsJob_{this};
};

// Makes SIGTERM, SIGHUP and SIGINT close the window as Exit does, without a question, keeping
// the game; then the program ends.
void CloseOnTermination(BoardWindow& window);

}  // namespace ujoui
