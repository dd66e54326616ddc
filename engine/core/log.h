#pragma once
// The debug log: plain, warning and error lines, plus engine trace events by category.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogEntry {
    int frame = 0;
    std::string level;  // "log", "warning", "error", or a trace category ("scene", "time", ...)
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void Info(std::string_view text) { Write("log", text); }
    void Warning(std::string_view text) { Write("warning", text); }
    void Error(std::string_view text) { Write("error", text); }
    // Written only when the category was enabled with EnableTrace.
    void Trace(std::string_view category, std::string_view text);
    bool IsTracing(std::string_view category) const;
    void EnableTrace(std::string_view category) { traces_.insert(std::string(category)); }

    const std::vector<LogEntry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    // True when some entry of the level (any level when empty) contains `text`.
    bool Contains(std::string_view text, std::string_view level = {}) const;
    // Entries are also kept; a sink sees each one as it is written (the runner prints them).
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Entries kept at most (oldest dropped first), so long runs stay bounded.
    void SetCapacity(size_t n) { capacity_ = n; }

    void SetFrame(int frame) { frame_ = frame; }

private:
    void Write(std::string_view level, std::string_view text);

    std::vector<LogEntry> entries_;
    std::vector<Sink> sinks_;
    std::set<std::string, std::less<>> traces_;
    size_t capacity_ = 100000;
    int frame_ = 0;
};

}  // namespace engine
