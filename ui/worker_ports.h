// What the engine asks of the window while the computer players' step runs on a worker thread:
// each call is made on the window's thread, the worker waiting for the answer. The record is
// still meanwhile, so the window may read it (a message box shows the board as it stands).
#pragma once

#include <QMetaObject>
#include <type_traits>

#include "ui/board_window.h"

namespace ujoui {

// Runs f on the thread of `on` and waits for its result.
template <class F>
auto CallOn(QObject* on, F f) -> decltype(f()) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(on, f, Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            on, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

class WorkerPorts : public ujo::Ports {
  public:
    explicit WorkerPorts(BoardWindow& w) : w_(w) {}

    bool MessageBox(const std::string& text, const std::string& title, bool okCancel) override {
        // A window that is closing answers as a player who wants to go would: Cancel.
        return CallOn(&w_, [&] {
            if (w_.closing_) return !okCancel;
            const Asking asking(w_);
            return w_.MessageBox(text, title, okCancel);
        });
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposed) override {
        return CallOn(&w_, [&]() -> std::optional<std::string> {
            if (w_.closing_) return std::nullopt;
            const Asking asking(w_);
            return w_.InputBox(prompt, title, proposed);
        });
    }
    std::string TimeText() override {
        Tell();
        return CallOn(&w_, [&] { return w_.TimeText(); });
    }
    std::string DateText() override {
        return CallOn(&w_, [&] { return w_.DateText(); });
    }
    void Focus(const std::string& control) override {
        CallOn(&w_, [&] { w_.Focus(control); });
    }
    void ShowHistoryWindow(const std::string& text) override {
        CallOn(&w_, [&] { w_.ShowHistoryWindow(text); });
    }
    void OpenReadme() override {
        CallOn(&w_, [&] { w_.OpenReadme(); });
    }
    void ShowComposition() override {
        CallOn(&w_, [&] { w_.ShowComposition(); });
    }
    void ShowAbout() override {
        CallOn(&w_, [&] { w_.ShowAbout(); });
    }
    void CloseMainWindow() override {
        // Later: the close waits for this very step to end.
        QMetaObject::invokeMethod(
            &w_, [w = &w_] { w->close(); }, Qt::QueuedConnection);
    }
    void GameStarted() override {
        CallOn(&w_, [&] { w_.GameStarted(); });
    }
    void GameOver() override {
        CallOn(&w_, [&] { w_.GameOver(); });
    }

  private:
    // While the step waits for a box, the record is still and the window may show it.
    struct Asking {
        explicit Asking(BoardWindow& w) : w_(w), was_(w.workerAsks_) { w_.workerAsks_ = true; }
        ~Asking() { w_.workerAsks_ = was_; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
        BoardWindow& w_;
        bool was_;
    };

    // Every status message of a computer player asks the time first: the status line says whose
    // turn is being worked out.
    void Tell() {
        const ujo::Game& g = w_.game_;
        if (g.CurPlayer < 2 || g.CurPlayer > g.NumPlayers) return;
        const QString who = QString::fromStdString(g.PlayerName(g.CurPlayer));
        QMetaObject::invokeMethod(
            &w_,
            [w = &w_, who] {
                if (w->Thinking()) w->ShowThinking(who);
            },
            Qt::QueuedConnection);
    }

    BoardWindow& w_;
};

}  // namespace ujoui
