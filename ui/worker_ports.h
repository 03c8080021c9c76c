// The computer players' step runs on a worker thread, on a copy of the record; the window keeps
// its own record and never shares it. What the rules ask of the window meanwhile comes through
// WorkerPorts: a box and whatever shows the board waits for the window's thread, which first
// takes the step's record as it stands (the worker is waiting, so it is still) to show it; the
// rest is posted in order, or, like the clock, answered on the worker.
#pragma once

#include <QMetaObject>
#include <QTime>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ui/board_window.h"

namespace ujoui {

// What one step's worker and the window share: the answers the worker waits for, whether the
// window has dropped the step, and who is thinking. Each is behind the one lock.
class StepChannel : public std::enable_shared_from_this<StepChannel> {
  public:
    // From the worker: runs ask on the thread of `on` and waits for its answer. A step that has
    // been dropped, before or while it waits, gets `dropped` at once.
    template <class R>
    R Ask(QObject* on, std::function<R()> ask, R dropped) {
        auto answer = std::make_shared<std::optional<R>>();
        if (Dropped()) return dropped;
        QMetaObject::invokeMethod(
            on,
            [self = shared_from_this(), ask = std::move(ask), answer] {
                if (self->Dropped()) return;
                R r = ask();
                std::lock_guard lock(self->mutex_);
                *answer = std::move(r);
                self->answered_.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [&] { return dropped_ || answer->has_value(); });
        return answer->has_value() ? std::move(**answer) : dropped;
    }

    // From the worker: f runs on the thread of `on` in its turn, unless the step is dropped by
    // then. The worker does not wait.
    void Post(QObject* on, std::function<void()> f) {
        QMetaObject::invokeMethod(
            on,
            [self = shared_from_this(), f = std::move(f)] {
                if (!self->Dropped()) f();
            },
            Qt::QueuedConnection);
    }

    // From the window: the step's answers are no longer wanted. A worker waiting for one goes on
    // at once, as a player who wants to go would answer.
    void Drop() {
        std::lock_guard lock(mutex_);
        dropped_ = true;
        answered_.notify_all();
    }
    bool Dropped() const {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

    // The computer player whose turn the step is working out, or empty before the first.
    void SetWho(std::string who) {
        std::lock_guard lock(mutex_);
        who_ = std::move(who);
    }
    std::string Who() const {
        std::lock_guard lock(mutex_);
        return who_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    bool dropped_ = false;
    std::string who_;
};

// Always 11 characters, so that status-history entries line up and merge. A fixed format reads
// no locale, so any thread may ask.
inline std::string ClockTimeText() {
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss AP")).toStdString();
}

class WorkerPorts : public ujo::Ports {
  public:
    // record is the step's own, which the worker changes; it is read here on the worker's
    // thread, and on the window's only while the worker waits for an answer.
    WorkerPorts(BoardWindow& w, std::shared_ptr<StepChannel> channel, const ujo::Game& record)
        : w_(w), channel_(std::move(channel)), record_(record) {}

    bool MessageBox(const std::string& text, const std::string& title, bool okCancel) override {
        // A window that is closing answers as a player who wants to go would: Cancel.
        return channel_->Ask<bool>(
            &w_,
            [w = &w_, r = &record_, text, title, okCancel] {
                if (w->closing_) return !okCancel;
                w->ShowStepRecord(*r);
                return w->MessageBox(text, title, okCancel);
            },
            !okCancel);
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposed) override {
        return channel_->Ask<std::optional<std::string>>(
            &w_,
            [w = &w_, r = &record_, prompt, title, proposed]() -> std::optional<std::string> {
                if (w->closing_) return std::nullopt;
                w->ShowStepRecord(*r);
                return w->InputBox(prompt, title, proposed);
            },
            std::nullopt);
    }
    // Every status message of a computer player asks the time first: the status line says whose
    // turn is being worked out.
    std::string TimeText() override {
        Tell();
        return ClockTimeText();
    }
    std::string DateText() override {
        // The system's short date format: read on the window's thread, where the locale lives.
        return channel_->Ask<std::string>(
            &w_, [w = &w_] { return w->DateText(); }, std::string());
    }
    // Asked for when the window shows the step's record, as the board it is meant for.
    void Focus(const std::string& control) override;
    void ShowHistoryWindow(const std::string& text) override {
        Show([w = &w_, text] { w->ShowHistoryWindow(text); });
    }
    void OpenReadme() override {
        channel_->Post(&w_, [w = &w_] { w->OpenReadme(); });
    }
    void ShowComposition() override {
        channel_->Post(&w_, [w = &w_] { w->ShowComposition(); });
    }
    void ShowAbout() override {
        channel_->Post(&w_, [w = &w_] { w->ShowAbout(); });
    }
    void CloseMainWindow() override {
        // Later: the close ends this very step first.
        QMetaObject::invokeMethod(
            &w_, [w = &w_] { w->close(); }, Qt::QueuedConnection);
    }
    void GameStarted() override {
        channel_->Post(&w_, [w = &w_] { w->GameStarted(); });
    }
    // The finished game is kept as the step's record has it at this moment.
    void GameOver() override {
        Show([w = &w_] { w->GameOver(); });
    }

  private:
    // f runs on the window's thread with the step's record shown, the worker waiting.
    void Show(std::function<void()> f) {
        channel_->Ask<bool>(
            &w_,
            [w = &w_, r = &record_, f = std::move(f)] {
                w->ShowStepRecord(*r);
                f();
                return true;
            },
            false);
    }

    void Tell() {
        const ujo::Game& g = record_;
        if (g.CurPlayer < 2 || g.CurPlayer > g.NumPlayers) return;
        channel_->SetWho(g.PlayerName(g.CurPlayer));
        channel_->Post(&w_, [w = &w_] { w->ShowWhoIsThinking(); });
    }

    BoardWindow& w_;
    std::shared_ptr<StepChannel> channel_;
    const ujo::Game& record_;
};

// One step on the worker: its record, the channel it asks the window through, and what the
// window does once the step's record is its own.
struct BoardWindow::Step {
    std::shared_ptr<StepChannel> channel = std::make_shared<StepChannel>();
    ujo::Game record;
    std::unique_ptr<WorkerPorts> ports;
    std::function<void()> then;
    std::string focus;  // the control the step last asked the focus for
};

inline void WorkerPorts::Focus(const std::string& control) {
    channel_->Post(&w_, [w = &w_, control] {
        if (w->step_) w->step_->focus = control;
    });
}

}  // namespace ujoui
