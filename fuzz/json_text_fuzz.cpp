// The JSON reader: whatever document it accepts is the one nlohmann's own parser builds from
// the same text (which the reader only speeds up and checks more strictly), number kinds
// included, and reading the root's "objects" array streamed, where it streams, hands over the
// same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json ours;
    std::vector<std::string> errors;
    const bool ok = engine::ParseJsonText(text, "fuzz.json", ours, errors);
    if (ok != errors.empty()) std::abort();
    if (!ok) return 0;
    const nlohmann::json plain = nlohmann::json::parse(text, nullptr, false, true);
    if (plain.is_discarded() || plain.dump() != ours.dump()) std::abort();

    std::vector<nlohmann::json> elements;
    nlohmann::json rest;
    const bool streamed = engine::TryParseJsonStreaming(
        text, "objects",
        [&](std::size_t index, nlohmann::json& e) {
            if (index != elements.size()) std::abort();
            elements.push_back(std::move(e));
        },
        rest);
    // Streaming may decline what the whole reader takes (a NUL byte after the document, say):
    // the loader then reads the document whole, so only what it does stream must agree.
    if (!streamed) return 0;
    if (rest.is_object() && rest.contains("objects") && ours["objects"].is_array()) rest["objects"] = elements;
    if (rest.dump() != ours.dump()) std::abort();
    return 0;
}
