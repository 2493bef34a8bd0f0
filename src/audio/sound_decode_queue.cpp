/*
 * A single worker thread takes jobs in the order they were posted and runs them outside the lock,
 * so post() never waits for a decode.
 */
#include "audio/sound_decode_queue.h"

SoundDecodeQueue::SoundDecodeQueue() {
    thread_.reset(QThread::create([this] { run(); }));
    thread_->setObjectName(QStringLiteral("SoundDecoder"));
    thread_->start(QThread::LowPriority);
}

SoundDecodeQueue::~SoundDecodeQueue() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard guard(lock_);
        closing_ = true;
    }
    wake_.notify_one();
    thread_->wait();
}

void SoundDecodeQueue::post(DecodeJob job) {
    // An empty function would throw when the worker called it.
    if (!job) return;
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

DecodeRunner SoundDecodeQueue::runner(const std::shared_ptr<SoundDecodeQueue>& queue) {
    return [queue](DecodeJob job) { queue->post(std::move(job)); };
}

void SoundDecodeQueue::run() {
    for (;;) {
        DecodeJob job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return closing_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // closing, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}
