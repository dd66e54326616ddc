/*
 * Turns the clips sounding at this moment into caption text. CurrentCaptions walks the audio
 * sources and asks CaptionFor about each clip, which looks it up in a fixed table; nothing is kept
 * between calls.
 */
#include "apps/darkhouse/captions.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace darkhouse {

namespace {

// Names are matched exactly, case and odd spellings included, so an entry has to be spelled as the
// clip is. A clip missing here gets no caption.
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    {"DoorHandle", "[a door handle rattles]"},
    {"DoorOpen", "[a door creaks open]"},
    {"DoorClose", "[a door shuts]"},
    {"DoorShake", "[a door shakes]"},
    {"DrawerOpen", "[a drawer slides open]"},
    {"LightBlink", "[the light flickers]"},
    {"LightSwitch", "[a switch clicks]"},
    {"Vessavoice", "[an old woman's voice]"},
    {"Wispering", "[whispering]"},
    {"Phonewispering", "[whispering on the line]"},
    {"PhoneCall", "[a phone rings]"},
    {"CallEnd", "[the line goes dead]"},
    {"CattleMove", "[something moves nearby]"},
    {"BookShelfFall", "[a bookshelf crashes down]"},
    {"StoolFall", "[a stool topples]"},
    {"BulbSmash", "[a bulb shatters]"},
    {"TerrorSound", "[a terrible scream]"},
    {"FuseCircutOn", "[the fuse box hums on]"},
    {"FuseCircuitOff", "[the fuse box dies]"},
    {"SafeLockerOpen", "[the safe clicks open]"},
    {"SafeOpen", "[the safe door swings]"},
    {"WrongStepSafe", "[the dial clunks]"},
    {"GunShot", "[a gunshot]"},
    {"Knock", "[knocking]"},
    {"Footsteps", "[footsteps]"},
};

}  // namespace

// The view returned points at a string literal, so it stays valid for the whole run.
std::string_view CaptionFor(std::string_view clip) {
    for (const auto& [name, caption] : kCaptions)
        if (name == clip) return caption;
    return {};
}

std::vector<std::string> CurrentCaptions(const engine::World& world) {
    std::vector<std::string> out;
    for (const engine::AudioSource* s : world.FindObjectsOfType<engine::AudioSource>())
        for (const std::string& clip : s->soundingClips()) {
            const std::string_view c = CaptionFor(clip);
            // Duplicates are judged by caption and not by source: two sources both sounding Knock
            // give one "[knocking]".
            if (!c.empty() && std::find(out.begin(), out.end(), c) == out.end()) out.emplace_back(c);
        }
    return out;
}

}  // namespace darkhouse
