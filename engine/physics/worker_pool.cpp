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
    stopping_ = false;
    for (int i = 1; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

void WorkerPool::Start(size_t count, size_t chunk, void* fn, Call call) {
    chunk = std::max<size_t>(chunk, 1);
    if (threads_.empty() || count <= chunk) {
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
        busy_ = int(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void WorkerPool::Work() {
    for (;;) {
        size_t begin;
        {
            std::lock_guard lock(mutex_);
            begin = next_;
            if (begin >= count_) return;
            next_ = std::min(count_, begin + chunk_);
        }
        call_(job_, begin / chunk_, begin, std::min(count_, begin + chunk_));
    }
}

void WorkerPool::Run() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        Work();
        std::lock_guard lock(mutex_);
        if (--busy_ == 0) done_.notify_one();
    }
}

}  // namespace eng
