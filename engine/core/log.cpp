/*
 * Stamps each log line with the current frame, hands it to the sinks in the order they were added,
 * then keeps it in a bounded list that Contains searches.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void Log::Write(std::string_view level, std::string_view text) {
    LogEntry e{frame_, std::string(level), std::string(text)};
    for (auto& s : sinks_) s(e);
    // Sinks have already seen the entry; leaving here also keeps the subtraction below from
    // wrapping around at zero.
    if (capacity_ == 0) return;
    if (entries_.size() >= capacity_) {
        // Drop the older half at once (at least one entry), so trimming stays cheap.
        const size_t keep = std::min(entries_.size(), capacity_ - std::max<size_t>(1, capacity_ / 2));
        // With capacity 5 and 5 entries, keep is 3, so the newest three stay.
        entries_.erase(entries_.begin(), entries_.end() - std::ptrdiff_t(keep));
    }
    entries_.push_back(std::move(e));
}

void Log::Trace(std::string_view category, std::string_view text) {
    if (IsTracing(category)) Write(category, text);
}

bool Log::IsTracing(std::string_view category) const { return traces_.find(category) != traces_.end(); }

bool Log::Contains(std::string_view text, std::string_view level) const {
    for (const auto& e : entries_)
        if ((level.empty() || e.level == level) && e.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
