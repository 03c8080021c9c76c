// Expert Opponents search at close decisions, and the computer turns after a human action can
// take a second or more. They run on a worker thread, on a copy of the record; the window keeps
// showing the board as it was, repaints, resizes and closes, and takes no board input. The
// copy comes back as the window's record once the step is done, on the window's thread.
#include <QCoreApplication>
#include <QLockFile>
#include <QMetaObject>
#include <utility>

#include "ui/board_window.h"
#include "ui/controls.h"
#include "ui/disk_writer.h"
#include "ui/worker_ports.h"

namespace ujoui {

BoardWindow::~BoardWindow() {
    disconnect(focusWatch_);
    StopThinking();
    game_.ports = nullptr;
    DropRestoreMarker();  // an orderly end, even without a close
}

void BoardWindow::StopThinking() {
    if (!Thinking()) return;
    closing_ = true;
    cancel_ = true;  // the search stops at its next rollout
    // A worker waiting for a box goes on as if the player cancelled it, and asks nothing more.
    step_->channel->Drop();
    worker_.join();
    step_.reset();
}

void BoardWindow::RunStep(std::function<void(ujo::Game&)> step, std::function<void()> then) {
    if (Thinking() || closing_ || Analysing()) return;
    if (!game_.expertOpponents) {
        step(game_);
        Sync();
        AfterAction();
        if (then) then();
        return;
    }
    before_ = game_;
    cancel_ = false;
    expertSettings_.cancel = &cancel_;
    step_ = std::make_unique<Step>();
    step_->record = game_;
    step_->ports = std::make_unique<WorkerPorts>(*this, step_->channel, step_->record);
    step_->record.ports = step_->ports.get();
    step_->then = std::move(then);
    board_->setCursor(Qt::BusyCursor);
    ShowThinking({});
    // The worker touches nothing of the window's but what the channel hands over; the window
    // joins it before the step it works on goes.
    worker_ = std::thread(
        [this, channel = step_->channel, record = &step_->record, step = std::move(step)] {
            step(*record);
            QMetaObject::invokeMethod(
                this, [this, channel] { StepDone(channel.get()); }, Qt::QueuedConnection);
        });
    UpdateAnalysisActions();  // Take Back and the analysis wait for the computer players
}

void BoardWindow::StepDone(const StepChannel* channel) {
    // A step dropped by a closing window is dropped with its record: the window kept the game as
    // it was before the action.
    if (!step_ || step_->channel.get() != channel) return;
    worker_.join();
    const std::function<void()> then = std::move(step_->then);
    ShowStepRecord(std::move(step_->record));
    step_.reset();
    before_.reset();
    board_->unsetCursor();
    // The status line shows the model's caption again, whether or not it changed.
    for (Binding& b : bindings_) {
        if (b.name == "status") b.fresh = true;
    }
    Sync();
    AfterAction();
    if (then) then();
}

void BoardWindow::ShowStepRecord(ujo::Game record) {
    // The board's bindings point into the window's record, which stays where it is.
    game_ = std::move(record);
    game_.ports = this;
    game_.board.menu.FullScreen.checked = isFullScreen();
    menuFresh_ = true;
    if (step_ && !step_->focus.empty()) Focus(std::exchange(step_->focus, {}));
}

void BoardWindow::ShowWhoIsThinking() {
    if (Thinking()) ShowThinking(QString::fromStdString(step_->channel->Who()));
}

void BoardWindow::ShowThinking(const QString& who) {
    if (boxesOpen_ > 0) return;
    auto* status = qobject_cast<ControlWidget*>(Control(QStringLiteral("status")));
    if (!status) return;
    ujo::Control shown = game_.board.status;
    shown.caption = who.isEmpty() ? std::string("The computer players are thinking...")
                                  : who.toStdString() + " is thinking...";
    shown.visible = true;
    status->setModel(shown);
    status->setVisible(true);
}

void BoardWindow::WaitWhileThinking() {
    while (Thinking()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace ujoui
