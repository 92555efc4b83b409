#pragma once
// A few threads that share the work of one loop of the physics step with the thread
// that runs it. The loop is cut into chunks; the work of a chunk must read only what
// no one writes meanwhile and write only that chunk's scratch. The caller merges the
// scratch in chunk order, so the results never depend on how many threads there are
// or how the chunks fell to them, and neither does the scratch each chunk needs (a
// steady loop stops allocating however the threads take turns).
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Workers in all, the calling thread included: 1 runs everything on the caller.
    void SetWorkers(int count);
    int workers() const { return int(threads_.size()) + 1; }

    // The number of chunks ForChunks cuts `count` items into (chunk 0 counts as 1).
    static size_t Chunks(size_t count, size_t chunk) {
        return (count + std::max<size_t>(chunk, 1) - 1) / std::max<size_t>(chunk, 1);
    }

    // Calls fn(index, begin, end) for each chunk [begin, end) of at most `chunk` items
    // of [0, count), index being the chunk's number; returns when every chunk is done.
    template <class Fn>
    void ForChunks(size_t count, size_t chunk, Fn&& fn) {
        Start(count, chunk, &fn, [](void* f, size_t i, size_t b, size_t e) { (*static_cast<Fn*>(f))(i, b, e); });
    }

private:
    using Call = void (*)(void*, size_t, size_t, size_t);
    void Start(size_t count, size_t chunk, void* fn, Call call);
    void Run();
    void Work();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    void* job_ = nullptr;
    Call call_ = nullptr;
    size_t count_ = 0, chunk_ = 1, next_ = 0;
    uint64_t generation_ = 0;  // bumped for each job, so a sleeping worker sees there is one
    size_t pending_ = 0;       // chunks of the current job not done yet
    bool stopping_ = false;
};

}  // namespace eng
