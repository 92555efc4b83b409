#pragma once
// A few threads that share the work of one loop of the physics step with the thread
// that runs it. The work must read only what no one writes meanwhile and write only
// its own worker's scratch; the caller merges the scratch in a fixed order, so the
// results never depend on how many threads there are or how the work fell to them.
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

    // Calls fn(begin, end, worker) over [0, count) in chunks of at most `chunk` items,
    // worker being 0 to workers() - 1; returns when every chunk is done.
    template <class Fn>
    void ForChunks(size_t count, size_t chunk, Fn&& fn) {
        Start(count, chunk, &fn, [](void* f, size_t b, size_t e, int w) { (*static_cast<Fn*>(f))(b, e, w); });
    }

private:
    using Call = void (*)(void*, size_t, size_t, int);
    void Start(size_t count, size_t chunk, void* fn, Call call);
    void Run(int worker);
    void Work(int worker);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    void* job_ = nullptr;
    Call call_ = nullptr;
    size_t count_ = 0, chunk_ = 1, next_ = 0;
    uint64_t generation_ = 0;  // bumped for each job, so a worker takes each job once
    int busy_ = 0;             // workers still in the current job
    bool stopping_ = false;
};

}  // namespace eng
