/*
 * Splits one loop into chunks run by the calling thread and sleeping helpers. Start publishes the
 * job's fields under the mutex and wakes helpers, then takes chunks itself through Work, where a
 * thread claims a range under the lock and runs it unlocked. There is one set of job fields, so
 * one Start must end before the next, and SetWorkers must not run during a job.
 */
#include "engine/physics/worker_pool.h"

#include <algorithm>

namespace eng {

WorkerPool::~WorkerPool() {
    SetWorkers(1);
}

void WorkerPool::SetWorkers(int count) {
    count = std::max(count, 1);
    if (count == workers()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    // No lock is needed here: the old threads have been joined and the new ones do not exist yet.
    stopping_ = false;
    for (int i = 1; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

void WorkerPool::Start(size_t count, size_t chunk, void* fn, Call call) {
    chunk = std::max<size_t>(chunk, 1);
    const size_t chunks = Chunks(count, chunk);
    if (threads_.empty() || chunks <= 1) {
        for (size_t begin = 0; begin < count; begin += chunk)
            call(fn, begin / chunk, begin, std::min(count, begin + chunk));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = fn;
        call_ = call;
        count_ = count;
        chunk_ = chunk;
        next_ = 0;
        pending_ = chunks;
        ++generation_;
    }
    // As many helpers as there are chunks beside the one this thread takes first. The
    // job ends when its chunks are done: a helper the system has not run yet holds
    // nothing up (it finds no chunk left when it comes).
    const size_t helpers = std::min(threads_.size(), chunks - 1);
    if (helpers == threads_.size())
        wake_.notify_all();
    else
        for (size_t i = 0; i < helpers; ++i) wake_.notify_one();
    Work();
    std::unique_lock lock(mutex_);
    // Waiting here keeps the callable behind fn alive until the last chunk has returned.
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void WorkerPool::Work() {
    for (;;) {
        size_t begin, end, chunk;
        void* job;
        Call call;
        {
            std::lock_guard lock(mutex_);
            if (next_ >= count_) return;
            begin = next_;
            end = std::min(count_, begin + chunk_);
            next_ = end;
            chunk = chunk_;
            job = job_;
            call = call_;
        }
        // Claims start at multiples of the chunk size, so the division gives the index: 10 items
        // by 4 run as 0-4, 4-8 and 8-10, numbers 0, 1 and 2.
        call(job, begin / chunk, begin, end);
        std::lock_guard lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

void WorkerPool::Run() {
    // A thread created after earlier jobs passes its first wait at once, finds no chunk left and
    // goes back to sleep.
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        Work();
    }
}

}  // namespace eng
