#pragma once
// Records a play as a runner scenario: the scenes folder, the start scene, the settings the play
// started from, the seed and the frame time, then the frames' input scripts (frames with the
// same input as one step) and the calls the window made between frames (pause on focus loss).
// `darkhouse run` on the file replays it headless to the same log.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace darkhouse {

class Recorder {
public:
    Recorder(const std::filesystem::path& scenes, const std::string& start, nlohmann::json settings, std::uint32_t seed,
             float frameTime);

    // The input script of the next frame.
    void Frame(const nlohmann::json& input);
    // A call made before the next frame.
    void Call(const std::string& target, const std::string& component, const std::string& op, const nlohmann::json& arg);

    nlohmann::json Scenario() const;
    // Writes the scenario (through a temporary file, then a rename). False with `error` set.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    int frames() const { return frames_; }

private:
    void Flush();

    nlohmann::json doc_;
    nlohmann::json steps_ = nlohmann::json::array();
    nlohmann::json pending_;
    int pendingFrames_ = 0;
    int frames_ = 0;
};

}  // namespace darkhouse
