#pragma once
// The player's persistent settings: typed keys (int, float, text). A key read with another
// type than it was stored with gives the caller's default, as in any typed store.
// When bound to a file, changes are written at the end of the frame (or on Save), atomically.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Log;

class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    void SetInt(const std::string& key, int v) { Set(key, v); }
    // A float that is not finite is refused (the key keeps its value), with a warning.
    void SetFloat(const std::string& key, float v) { Set(key, v); }
    void SetString(const std::string& key, const std::string& v) { Set(key, v); }
    void Put(const std::string& key, const Value& v) { Set(key, v); }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::optional<Value> Get(const std::string& key) const;
    const std::map<std::string, Value>& values() const { return values_; }

    // Binds the store to a file and reads it; every problem is one warning on `log`.
    // - missing: an empty store;
    // - damaged (not JSON, or keys that are not {"int"|"float"|"text": value} with a value that
    //   fits): every sound key is kept, the dropped keys are named, a copy of the original is
    //   set aside as "<name>.damaged" (numbered if taken) and the next save writes the sound
    //   keys in its place;
    // - a folder, not a regular file, or unreadable: left exactly as it is, and never written
    //   by this store (play goes on with an empty store in memory).
    void Open(const std::filesystem::path& file, Log& log);
    const std::filesystem::path& file() const { return file_; }
    // Writes the bound file now when something changed (temporary file, then rename). A
    // failure is logged once with its reason, leaves no temporary file, and is retried only
    // after a later change; saveError() holds it until a save succeeds.
    bool Save(Log* log = nullptr);
    bool dirty() const { return dirty_; }
    const std::string& saveError() const { return saveError_; }

    // {"key": {"int": 1}, "other": {"float": 0.5}, "name": {"text": "x"}}
    nlohmann::json ToJson() const;
    // Reads the same shape; returns an error text, empty on success (the store is unchanged
    // on error).
    std::string FromJson(const nlohmann::json& j);
    static nlohmann::json ValueToJson(const Value& v);
    // Null for anything but {"int": n} with n an int, {"float": x} with x a finite float, or
    // {"text": s}.
    static std::optional<Value> ValueFromJson(const nlohmann::json& j);

    // The default file: $DARKHOUSE_SETTINGS, else $XDG_DATA_HOME/darkhouse/settings.json,
    // else ~/.local/share/darkhouse/settings.json.
    static std::filesystem::path DefaultFile();
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

private:
    void Set(const std::string& key, Value v);
    bool Fail(const std::string& why, Log* log);

    std::map<std::string, Value> values_;
    std::filesystem::path file_;
    Log* log_ = nullptr;
    bool dirty_ = false;
    std::string blocked_;    // why the bound file must not be written
    std::string saveError_;  // the last save's failure
    std::uint64_t version_ = 0, failedVersion_ = 0;
};

}  // namespace engine
