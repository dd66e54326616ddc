#pragma once
// The player's persistent settings: typed keys (int, float, text). A key read with another
// type than it was stored with gives the caller's default, as in any typed store.
// When bound to a file, changes are written at the end of the frame (or on Save), atomically.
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
    void SetFloat(const std::string& key, float v) { Set(key, v); }
    void SetString(const std::string& key, const std::string& v) { Set(key, v); }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::optional<Value> Get(const std::string& key) const;
    const std::map<std::string, Value>& values() const { return values_; }

    // Binds the store to a file and reads it. A missing file is an empty store. A damaged or
    // unreadable one is moved aside (to "<name>.damaged", numbered if taken) with a warning,
    // and the store starts empty.
    void Open(const std::filesystem::path& file, Log& log);
    const std::filesystem::path& file() const { return file_; }
    // Writes the bound file now when something changed (temporary file, then rename).
    bool Save(Log* log = nullptr);
    bool dirty() const { return dirty_; }

    // {"key": {"int": 1}, "other": {"float": 0.5}, "name": {"text": "x"}}
    nlohmann::json ToJson() const;
    // Reads the same shape; returns an error text, empty on success (the store is unchanged
    // on error).
    std::string FromJson(const nlohmann::json& j);
    static nlohmann::json ValueToJson(const Value& v);
    static std::optional<Value> ValueFromJson(const nlohmann::json& j);

    // The default file: $DARKHOUSE_SETTINGS, else $XDG_DATA_HOME/darkhouse/settings.json,
    // else ~/.local/share/darkhouse/settings.json.
    static std::filesystem::path DefaultFile();

private:
    void Set(const std::string& key, Value v);

    std::map<std::string, Value> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
};

}  // namespace engine
