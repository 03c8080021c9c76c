// Work that a window runs on a thread of its own and can stop: the search behind the analysis
// and the review. Its reports reach the window on the window's thread, and only while the run
// that made them is still the current one, so that a stopped run cannot touch a newer display.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace ujoui {

class BackgroundJob {
  public:
    explicit BackgroundJob(QObject* owner) : owner_(owner) {}
    ~BackgroundJob() { Stop(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Stops any run, then runs work on a new thread; `finished` follows on the owner's thread
    // once it has returned.
    void Start(std::function<void(const std::atomic<bool>& cancel)> work,
               std::function<void()> finished) {
        Stop();
        cancel_ = false;
        const int run = ++run_;
        thread_ = std::thread([this, run, work = std::move(work), finished = std::move(finished)] {
            work(cancel_);
            QMetaObject::invokeMethod(
                owner_,
                [this, run, finished] {
                    if (run != run_) return;
                    thread_.join();
                    finished();
                },
                Qt::QueuedConnection);
        });
    }

    // From the work's thread: f runs on the owner's thread unless the run has been stopped.
    void Post(std::function<void()> f) {
        const int run = run_;
        QMetaObject::invokeMethod(
            owner_,
            [this, run, f = std::move(f)] {
                if (run == run_) f();
            },
            Qt::QueuedConnection);
    }

    bool Running() const { return thread_.joinable(); }

    // Asks the work to stop at its next check without waiting: its last reports still come.
    void RequestStop() { cancel_ = true; }

    // Asks the work to stop at its next check and waits for it; its reports are dropped.
    void Stop() {
        cancel_ = true;
        ++run_;
        if (thread_.joinable()) thread_.join();
    }

  private:
    QObject* owner_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> run_{0};
};

}  // namespace ujoui
