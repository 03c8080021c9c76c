/*
 * Queues file jobs under one mutex and drains them on a single background thread started in the
 * constructor. Put merges each job into pending_ by path, and Run takes the front job, drops the
 * lock while it makes the bytes and touches the disk, then records the outcome in errors_. Flush
 * waits until the queue is empty and no job is busy.
 */
#include "ui/disk_writer.h"

#include <unistd.h>

#include <algorithm>

#include "ui/save_file.h"

namespace ujoui {

// thread_ is declared last, so every other member exists before Run starts.
DiskWriter::DiskWriter() : thread_([this] { Run(); }) {}

DiskWriter::~DiskWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so Run's wait cannot miss it; join then waits for the queue to
        // drain.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DiskWriter::Put(Job job) {
    {
        std::lock_guard lock(mutex_);
        // A replaced job keeps its place: Write(a), Write(b), Write(a) leaves a, with the newest
        // bytes, then b.
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Job& j) { return j.path == job.path; });
        if (it != pending_.end()) {
            *it = std::move(job);
        } else {
            pending_.push_back(std::move(job));
        }
    }
    wake_.notify_all();
}

void DiskWriter::Write(const std::string& path, std::string bytes) {
    Put({path, std::move(bytes), {}});
}

void DiskWriter::WriteMade(const std::string& path, std::function<std::string()> make) {
    Put({path, std::nullopt, std::move(make)});
}

void DiskWriter::Remove(const std::string& path) {
    Put({path, std::nullopt, {}});
}

void DiskWriter::Flush() {
    std::unique_lock lock(mutex_);
    // busy_ covers a job already taken off the queue but not yet finished.
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

std::string DiskWriter::LastError(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = errors_.find(path);
    return it == errors_.end() ? std::string() : it->second;
}

void DiskWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // Stopping still writes what is pending: a save in flight at exit reaches the disk.
        if (pending_.empty()) return;
        Job job = std::move(pending_.front());
        pending_.erase(pending_.begin());
        busy_ = true;
        lock.unlock();
        std::string error;
        if (job.make) job.bytes = job.make();
        if (job.bytes) {
            error = ReplaceFile(job.path, *job.bytes);
        } else {
            ::unlink(job.path.c_str());
        }
        lock.lock();
        // Success stores an empty text, replacing an earlier failure; a removal always records
        // empty.
        errors_[job.path] = error;
        busy_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
}

}  // namespace ujoui
