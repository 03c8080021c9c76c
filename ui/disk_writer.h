// Writes the program's files on a thread of its own, so that the board never waits for the disk.
// Each file keeps only its newest pending content: a save overtaken by a newer one is skipped.
// Files are written in the order they were first asked for, each through ReplaceFile.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ujoui {

class DiskWriter {
  public:
    DiskWriter();
    // Finishes every pending write before it returns.
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    void Write(const std::string& path, std::string bytes);
    // The bytes are made on the writer's thread, when their turn comes: the caller's thread does
    // not even wait for them to be put together.
    void WriteMade(const std::string& path, std::function<std::string()> make);
    void Remove(const std::string& path);
    // Waits until everything asked for so far is on the disk (or has failed).
    void Flush();
    // Why the last write of path failed, or an empty text when it succeeded (or never ran).
    std::string LastError(const std::string& path) const;

  private:
    struct Job {
        std::string path;
        std::optional<std::string> bytes;  // nothing (and no make): remove the file
        std::function<std::string()> make;
    };
    void Put(Job job);
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    std::map<std::string, std::string> errors_;
    std::thread thread_;
};

}  // namespace ujoui
