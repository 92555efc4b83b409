#pragma once
// The engine's log. Configuration gaps in scene data are reported here as one
// fixed line each; tests read the lines back. The newest `kCapacity` lines are kept
// in a ring whose text storage is reused, so steady logging allocates nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
        int frame = 0;
    };
    static constexpr size_t kCapacity = 4096;

    // The kept lines, oldest first.
    class Lines {
    public:
        class Iterator {
        public:
            Iterator(const Lines& l, size_t i) : lines_(&l), i_(i) {}
            const Line& operator*() const { return (*lines_)[i_]; }
            const Line* operator->() const { return &(*lines_)[i_]; }
            Iterator& operator++() {
                ++i_;
                return *this;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

        private:
            const Lines* lines_;
            size_t i_;
        };
        size_t size() const { return log_.count_; }
        bool empty() const { return log_.count_ == 0; }
        const Line& operator[](size_t i) const { return log_.ring_[(log_.first_ + i) % log_.ring_.size()]; }
        const Line& front() const { return (*this)[0]; }
        const Line& back() const { return (*this)[size() - 1]; }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, size()}; }

    private:
        friend class Log;
        explicit Lines(const Log& log) : log_(log) {}
        const Log& log_;
    };

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    Lines lines() const { return Lines(*this); }
    bool Contains(std::string_view text) const;  // a kept line equal to text
    int Count(std::string_view text) const;
    void Clear() { first_ = count_ = 0; }

    // Lines at or above this level are also printed to standard error.
    LogLevel echoLevel = LogLevel::Warning;
    // When set, also receives every line as it is written (a watcher that must not miss
    // lines the ring has since dropped, such as a long run's check for warnings).
    std::function<void(const Line&)> sink;
    int frame = 0;  // stamped on each line

private:
    std::vector<Line> ring_;
    size_t first_ = 0;
    size_t count_ = 0;
};

}  // namespace eng
