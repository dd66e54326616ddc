#include "engine/core/settings_store.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

void SettingsStore::Set(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    dirty_ = true;
}

int SettingsStore::GetInt(const std::string& key, int d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return d;
}

float SettingsStore::GetFloat(const std::string& key, float d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return d;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return d;
}

std::optional<SettingsStore::Value> SettingsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

nlohmann::json SettingsStore::ValueToJson(const Value& v) {
    if (auto i = std::get_if<int>(&v)) return {{"int", *i}};
    if (auto f = std::get_if<float>(&v)) return {{"float", *f}};
    return {{"text", std::get<std::string>(v)}};
}

std::optional<SettingsStore::Value> SettingsStore::ValueFromJson(const nlohmann::json& j) {
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    auto it = j.begin();
    if (it.key() == "int" && it->is_number_integer()) return Value(it->get<int>());
    if (it.key() == "float" && it->is_number()) return Value(it->get<float>());
    if (it.key() == "text" && it->is_string()) return Value(it->get<std::string>());
    return std::nullopt;
}

nlohmann::json SettingsStore::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = ValueToJson(v);
    return j;
}

std::string SettingsStore::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return "settings must be an object of keys";
    std::map<std::string, Value> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto v = ValueFromJson(*it);
        if (!v) return "key \"" + it.key() + "\": expected {\"int\": n}, {\"float\": x} or {\"text\": s}";
        read[it.key()] = *v;
    }
    values_ = std::move(read);
    dirty_ = true;
    return {};
}

fs::path SettingsStore::DefaultFile() {
    if (const char* p = std::getenv("DARKHOUSE_SETTINGS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "darkhouse" / "settings.json";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "darkhouse" / "settings.json";
    return fs::path("darkhouse-settings.json");
}

void SettingsStore::Open(const fs::path& file, Log& log) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(file, ec)) return;

    std::string problem;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) problem = "is not valid JSON";
        else problem = FromJson(j);
    }
    dirty_ = false;
    if (problem.empty()) return;

    fs::path aside = file;
    aside += ".damaged";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged." + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    log.Warning("Settings file " + file.string() + " " + problem + "; moved to " + aside.string() +
                (ec ? " failed (" + ec.message() + ")" : "") + "; starting with empty settings");
    values_.clear();
}

bool SettingsStore::Save(Log* log) {
    if (file_.empty() || !dirty_) return true;
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // Invalid UTF-8 in a text is written replaced, never thrown out of the end of a frame.
        out << ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        out.flush();
        if (!out) {
            if (log) log->Error("Settings could not be written to " + tmp.string());
            return false;
        }
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        if (log) log->Error("Settings could not be saved to " + file_.string() + ": " + ec.message());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
