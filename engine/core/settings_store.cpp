/*
 * Holds typed settings in a map and mirrors them to one JSON file. Open binds the file, loads the
 * entries that parse, and records in blocked_ when the file must not be written. Edits that change
 * something set dirty_ and raise version_, and Save writes only while dirty_ is set. After a
 * failed save, version_ is compared with failedVersion_, so the same content is not tried again.
 * Until Open is called there is no file, and Save returns true without writing.
 */
#include "engine/core/settings_store.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

void SettingsStore::Set(const std::string& key, Value v) {
    // JSON has no form for NaN or infinity, and a NaN never equals itself, so the no-change test
    // below would miss it. Before Open, log_ is null and the refusal is silent.
    if (auto f = std::get_if<float>(&v); f && !std::isfinite(*f)) {
        if (log_) log_->Warning("Settings key \"" + key + "\" refused a value that is not a finite number");
        return;
    }
    auto it = values_.find(key);
    // Variants compare the held type before the value, so int 1 over float 1.0 counts as a change,
    // while a repeated int 1 leaves the store clean.
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    dirty_ = true;
    ++version_;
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
    // No conversion between number types: a key stored as int 3 gives the default here, not 3.0.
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
    // erase returns how many entries went, so deleting a missing key causes no save.
    if (values_.erase(key)) { dirty_ = true; ++version_; }
}

void SettingsStore::DeleteAll() {
    // Must be tested before the clear, or the store would look empty already and the deletion
    // would not be saved.
    if (!values_.empty()) { dirty_ = true; ++version_; }
    values_.clear();
}

nlohmann::json SettingsStore::ValueToJson(const Value& v) {
    if (auto i = std::get_if<int>(&v)) return {{"int", *i}};
    // The float widens to double exactly, so reading it back gives the same float even though 0.1f
    // is written as 0.10000000149011612.
    if (auto f = std::get_if<float>(&v)) return {{"float", *f}};
    return {{"text", std::get<std::string>(v)}};
}

std::optional<SettingsStore::Value> SettingsStore::ValueFromJson(const nlohmann::json& j) {
    // Exactly one member is allowed, so an entry naming two types is refused rather than guessed
    // at.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    auto it = j.begin();
    if (it.key() == "int" && it->is_number_integer()) {
        // Read as 64 bits and range-checked: 4294967297 is no int, not 1.
        if (it->is_number_unsigned()) {
            // The parser keeps non-negative integers as unsigned. Reading 18446744073709551615 as
            // signed 64 bits would give -1 and pass the range check below.
            const auto u = it->get<std::uint64_t>();
            if (u > std::uint64_t(INT_MAX)) return std::nullopt;
            return Value(int(u));
        }
        const auto i = it->get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return Value(int(i));
    }
    // Whole numbers are accepted too: {"float": 2} gives 2.0f.
    if (it.key() == "float" && it->is_number()) {
        const double d = it->get<double>();
        // The range is checked as a double, before narrowing: 1e39 is finite here but larger than
        // a float can hold.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return std::nullopt;
        return Value(float(d));
    }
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
    // Entries collect in a local map, so an error halfway through leaves values_ untouched.
    std::map<std::string, Value> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto v = ValueFromJson(*it);
        if (!v) return "key \"" + it.key() + "\": expected {\"int\": n}, {\"float\": x} or {\"text\": s}";
        read[it.key()] = *v;
    }
    values_ = std::move(read);
    // Marked as changed even when the content read equals the old one.
    dirty_ = true;
    ++version_;
    return {};
}

// A variable that is set but empty counts as unset. With none of the three usable, the file lands
// in the working directory.
fs::path SettingsStore::DefaultFile() {
    if (const char* p = std::getenv("DARKHOUSE_SETTINGS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "darkhouse" / "settings.json";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "darkhouse" / "settings.json";
    return fs::path("darkhouse-settings.json");
}

namespace {
const char* kValueShape = "expected {\"int\": n}, {\"float\": x} or {\"text\": s} with a value that fits";
}

// Drops the values and errors of an earlier binding first, so nothing unsaved carries over to the
// new file.
void SettingsStore::Open(const fs::path& file, Log& log) {
    file_ = file;
    log_ = &log;
    values_.clear();
    dirty_ = false;
    blocked_.clear();
    saveError_.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // Tested before ec, because a missing path may set ec as well, and a missing file is a normal
    // first run that must stay writable.
    if (st.type() == fs::file_type::not_found) return;

    // What cannot be read is left exactly as it is: it may hold the player's progress.
    std::string text, why;
    if (ec) why = "cannot be read (" + ec.message() + ")";
    else if (st.type() == fs::file_type::directory) why = "is a folder, not a file";
    else if (st.type() != fs::file_type::regular) why = "is not a regular file";
    else ReadTextFile(file, kMaxFileBytes, text, why);
    if (!why.empty()) {
        // From here on Save fails with this text before it touches the disk.
        blocked_ = "the settings file " + why;
        log.Warning("Settings file " + file.string() + " " + why +
                    "; it is left as it is and settings will not be saved this run");
        return;
    }

    // Damage: keep every sound key, name the rest.
    std::vector<std::string> errors, dropped;
    nlohmann::json j;
    JsonLimits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = 16;
    limits.comments = false;
    std::string problem;
    if (!ParseJsonText(text, file.string(), j, errors, limits)) problem = "is not valid JSON (" + errors.front() + ")";
    else if (!j.is_object()) problem = "is not an object of keys";
    else
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A bad entry does not stop the loop, so the sound keys after it still load.
            if (auto v = ValueFromJson(*it)) values_[it.key()] = *v;
            else dropped.push_back(it.key());
        }
    // A sound file leaves dirty_ false, so loading alone never causes a write.
    if (problem.empty() && dropped.empty()) return;
    if (problem.empty()) {
        problem = "has damaged keys, dropped:";
        for (const auto& k : dropped) problem += " \"" + k + "\"";
        problem += std::string(" (") + kValueShape + ")";
    }

    // Looks for a free name: settings.json.damaged, then settings.json.damaged.1, then .2, so
    // earlier copies survive.
    fs::path aside = file;
    aside += ".damaged";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged." + std::to_string(n);
    }
    fs::copy_file(file, aside, ec);
    if (ec) {
        // Without a copy the original is not replaced.
        blocked_ = "the damaged settings file could not be copied aside (" + ec.message() + ")";
        log.Warning("Settings file " + file.string() + " " + problem + "; copying it to " + aside.string() + " failed (" +
                    ec.message() + "), so it is left as it is and settings will not be saved this run");
        return;
    }
    log.Warning("Settings file " + file.string() + " " + problem + "; the original is kept as " + aside.string() + "; " +
                (values_.empty() ? "starting with empty settings" : "the other keys are kept"));
    dirty_ = true;  // the next save writes the sound keys in place of the damaged file
    ++version_;
}

// Logs only when the reason differs from the last one, so the comparison must come before the
// assignment. Recording version_ lets Save skip further tries until something changes.
bool SettingsStore::Fail(const std::string& why, Log* log) {
    if (why != saveError_ && log) log->Error("Settings could not be saved to " + file_.string() + ": " + why);
    saveError_ = why;
    failedVersion_ = version_;
    return false;
}

bool SettingsStore::Save(Log* log) {
    if (file_.empty() || !dirty_) return true;
    if (!log) log = log_;
    // Comes before the retry test, so a blocked store reports its reason even if another error was
    // held; dirty_ stays set.
    if (!blocked_.empty()) return Fail(blocked_, log);
    // A failed save is tried again only once something changed.
    if (!saveError_.empty() && version_ == failedVersion_) return false;
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
        // The return value is no use here: it is also false when the folder already exists. Only
        // ec tells of a failure.
        if (ec) return Fail("cannot make the folder " + file_.parent_path().string() + " (" + ec.message() + ")", log);
    }
    // The temporary file sits beside the target, so the rename stays within one file system and
    // readers see either the old file or the new one.
    fs::path tmp = file_;
    tmp += ".tmp";
    // Invalid UTF-8 in a text is written replaced, never thrown out of the end of a frame.
    const std::string text = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Cleared so that a stale code from earlier calls is not reported as the reason.
    errno = 0;
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) return Fail(std::string("cannot write ") + tmp.string() + " (" + std::strerror(errno) + ")", log);
    // Flushing here brings out errors of buffered data, such as a full disk, while errno can still
    // be read.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    // Kept now because fclose may overwrite errno; the close must run even after a failed write to
    // release the handle.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const int e = writeErrno ? writeErrno : errno;
        fs::remove(tmp, ec);
        return Fail(std::string("cannot write ") + tmp.string() + " (" + (e ? std::strerror(e) : "write failed") + ")", log);
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        // Copied before remove reuses ec and wipes the reason.
        const std::string reason = ec.message();
        fs::remove(tmp, ec);
        return Fail(reason, log);
    }
    // Cleared only once the rename succeeded, so each failure above leaves the changes pending.
    dirty_ = false;
    saveError_.clear();
    return true;
}

}  // namespace engine
