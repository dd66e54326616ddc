// The settings reader: any file must open into a store (sound keys kept), and what the store
// then saves must read back as the same keys without a warning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::PrivateFolder() / "settings.json";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz::PrivateFolder(), ec))
        std::filesystem::remove(e.path(), ec);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::Log log;
    engine::SettingsStore store;
    store.Open(file, log);
    store.SetInt("Activity", store.GetInt("Activity") + 1);  // something to save
    if (!store.Save(&log)) std::abort();
    engine::Log again;
    engine::SettingsStore back;
    back.Open(file, again);
    if (back.values() != store.values() || !again.entries().empty()) std::abort();
    return 0;
}
