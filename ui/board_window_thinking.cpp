// Expert Opponents search at close decisions, and the computer turns after a human action can
// take a second or more. They run on a worker thread that owns the record meanwhile; the window
// keeps showing the board as it was, repaints, resizes and closes, and takes no board input.
#include <QCoreApplication>
#include <QLockFile>
#include <QMetaObject>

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
    // The worker may be waiting on this thread for an answer.
    while (!stepFinished_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (worker_.joinable()) worker_.join();
    game_.ports = this;
}

void BoardWindow::RunStep(std::function<void()> step) {
    if (Thinking() || closing_ || Analysing()) return;
    if (!game_.expertOpponents) {
        step();
        Sync();
        AfterAction();
        return;
    }
    before_ = game_;
    cancel_ = false;
    stepFinished_ = false;
    expertSettings_.cancel = &cancel_;
    if (!workerPorts_) workerPorts_ = std::make_unique<WorkerPorts>(*this);
    game_.ports = workerPorts_.get();
    board_->setCursor(Qt::BusyCursor);
    ShowThinking({});
    worker_ = std::thread([this, step = std::move(step)] {
        step();
        stepFinished_ = true;
        QMetaObject::invokeMethod(
            this, [this] { StepDone(); }, Qt::QueuedConnection);
    });
    UpdateAnalysisActions();  // Take Back and the analysis wait for the computer players
}

void BoardWindow::StepDone() {
    if (!worker_.joinable() || !stepFinished_) return;
    worker_.join();
    game_.ports = this;
    // A window that closed mid-step kept the game as it was before the action; this one is
    // dropped with the window.
    if (closing_) return;
    before_.reset();
    board_->unsetCursor();
    // The status line shows the model's caption again, whether or not it changed.
    for (Binding& b : bindings_) {
        if (b.name == "status") b.fresh = true;
    }
    game_.board.menu.FullScreen.checked = isFullScreen();
    menuFresh_ = true;
    Sync();
    AfterAction();
}

void BoardWindow::ShowThinking(const QString& who) {
    if (boxesOpen_ > 0) return;
    auto* status = qobject_cast<ControlWidget*>(Control(QStringLiteral("status")));
    if (!status) return;
    ujo::Control shown = *ujo::FindControl(before_ ? before_->board : game_.board, "status", -1);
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
