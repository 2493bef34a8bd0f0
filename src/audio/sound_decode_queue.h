#pragma once
// Where sounds are decoded. The game's mixer decodes on a thread of its own, one file after
// another, so no caller waits for a decoder; a mixer made anywhere else (a test's, a benchmark's)
// decodes in the caller unless given a runner, so what it loads can be heard at once.

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

using DecodeJob = std::function<void()>;
// Runs one decode somewhere, now or later, on any thread.
using DecodeRunner = std::function<void(DecodeJob)>;

class SoundDecodeQueue {
public:
    SoundDecodeQueue();
    // Finishes the jobs already posted, then the thread ends.
    ~SoundDecodeQueue();
    SoundDecodeQueue(const SoundDecodeQueue&) = delete;
    SoundDecodeQueue& operator=(const SoundDecodeQueue&) = delete;

    void post(DecodeJob job);
    // A runner that posts here and keeps the queue alive while anyone holds it.
    static DecodeRunner runner(const std::shared_ptr<SoundDecodeQueue>& queue);

private:
    void run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<DecodeJob> jobs_;
    bool closing_ = false;
    std::unique_ptr<QThread> thread_;
};
