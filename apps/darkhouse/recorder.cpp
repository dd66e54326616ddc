/*
 * Builds a replayable JSON scenario in memory while a play runs. Each frame's input either
 * lengthens the pending run of equal frames or closes it and opens a new one. A call closes the
 * pending run first, so it keeps its place between frames. Finished steps and the run still open
 * are joined to the header on demand, then written out.
 */
#include "apps/darkhouse/recorder.h"

#include <fstream>
#include <system_error>

namespace darkhouse {

using nlohmann::json;
namespace fs = std::filesystem;

Recorder::Recorder(const fs::path& scenes, const std::string& start, json settings, std::uint32_t seed, float frameTime) {
    doc_ = {{"comment", "recorded by darkhouse play"}, {"scenes", fs::absolute(scenes).lexically_normal().string()},
            {"start", start}, {"seed", seed}, {"frameTime", frameTime}};
    if (settings.is_object() && !settings.empty()) doc_["settings"] = std::move(settings);
}

void Recorder::Flush() {
    if (pendingFrames_ > 0) steps_.push_back({{"input", pending_}, {"frames", pendingFrames_}});
    pendingFrames_ = 0;
}

void Recorder::Frame(const json& input) {
    ++frames_;
    // Inputs A, A, B give A for 2 frames, then B for 1. The count check matters after a call: the
    // run is closed, yet pending_ still holds its input.
    if (pendingFrames_ > 0 && input == pending_) {
        ++pendingFrames_;
        return;
    }
    Flush();
    pending_ = input;
    pendingFrames_ = 1;
}

void Recorder::Call(const std::string& target, const std::string& component, const std::string& op, const json& arg) {
    Flush();
    json call = {{"target", target}, {"component", component}, {"op", op}};
    if (!arg.is_null()) call["arg"] = arg;
    steps_.push_back({{"call", call}});
}

json Recorder::Scenario() const {
    json doc = doc_;
    json steps = steps_;
    if (pendingFrames_ > 0) steps.push_back({{"input", pending_}, {"frames", pendingFrames_}});
    doc["steps"] = steps;
    return doc;
}

bool Recorder::Save(const fs::path& file, std::string& error) const {
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = tmp.string() + ": cannot be written";
            return false;
        }
        out << Scenario().dump(1) << "\n";
        if (!out.flush()) {
            error = tmp.string() + ": cannot be written";
            return false;
        }
    }
    // The stream is closed by now, so the rename moves a complete file.
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace darkhouse
