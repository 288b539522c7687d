/*
 * Keeps typed values in a map in memory and mirrors that map to a text file with one entry a line.
 * Open clears the map and has Load fill it; the setters and deletes change the map and then call
 * Save, which writes the whole store anew. Load and Save share one line format, so Escape and
 * Unescape, like FloatText and the float parsing in Load, have to stay inverses of each other.
 * While no path is set, Save does nothing and the values live in memory alone.
 */
#include "engine/core/Settings.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// One entry a line: type letter, tab, key, tab, value. Tabs, newlines and backslashes in keys
// and values are escaped. The last line is "end", so a cut-off file is recognised.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Undoes Escape, reading a backslash together with the character after it. A backslash at the very
// end, or one before an unknown letter, returns false and leaves `out` half filled, so the caller
// has to drop it.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

std::string FloatText(float v) {
    char buf[64];
    // Without a precision, std::to_chars gives the shortest text that reads back as the same
    // float: 0.1f is stored as 0.1. It writes no terminating zero, so r.ptr marks the end.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

Settings::Settings(std::filesystem::path file) { Open(std::move(file)); }

Settings& Settings::Shared() {
    // Built on the first call and without a file: values set before Open are not written, and Open
    // clears them.
    static Settings shared;
    return shared;
}

void Settings::Open(std::filesystem::path file) {
    file_ = std::move(file);
    // Cleared first because Load returns early when there is nothing to read, which would leave
    // the previous file's values in place.
    values_.clear();
    Load();
}

void Settings::Load() {
    std::string why;
    auto text = ReadWholeFile(file_, &why);
    if (!text) {
        // No file yet is the first run; any other failure is worth a line.
        std::error_code ec;
        if (std::filesystem::exists(file_, ec)) Log::Error("Settings: cannot read " + file_.string() + ": " + why);
        return;
    }
    // Filled apart from values_ and moved in at the end. A key that occurs twice keeps the value
    // of its later line.
    std::map<std::string, Value> loaded;
    std::istringstream in(*text);
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
        // No entry can look like this, since an entry has a tab as its second character.
        if (line == "end") {
            ended = true;
            break;
        }
        // For "i", tab, "volume", tab, "7" the tabs are at 1 and 8, so the key is the 6 characters
        // from 2 and the value starts at 9. Escaping leaves no raw tab in a key, so the second tab
        // surely ends it.
        size_t t1 = line.find('\t');
        size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        std::string key, value;
        if (t1 != 1 || t2 == std::string::npos || !Unescape(std::string_view(line).substr(2, t2 - 2), key) ||
            !Unescape(std::string_view(line).substr(t2 + 1), value)) {
            Log::Error("Settings: skipped a malformed line in " + file_.string());
            continue;
        }
        const char* b = value.data();
        const char* e = b + value.size();
        bool read = true;
        if (line[0] == 'i') {
            int v = 0;
            auto r = std::from_chars(b, e, v);
            // The number has to fill the whole value: "12" passes, while "12px", an empty value or
            // one beyond the range of int is skipped.
            read = r.ec == std::errc() && r.ptr == e;
            if (read) loaded[key] = v;
        } else if (line[0] == 'f') {
            // "nan" and "inf" parse, but no setting of the app can use them.
            float v = 0;
            auto r = std::from_chars(b, e, v);
            read = r.ec == std::errc() && r.ptr == e && std::isfinite(v);
            if (read) loaded[key] = v;
        } else if (line[0] == 's') {
            loaded[key] = value;
        }
        if (!read) Log::Error("Settings: skipped the unreadable value of \"" + key + "\" in " + file_.string());
    }
    if (!ended) Log::Error("Settings: " + file_.string() + " is incomplete; kept what could be read");
    values_ = std::move(loaded);
}

void Settings::Save() {
    if (file_.empty()) return;
    std::string out;
    for (auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value)) {
            out += "i\t" + Escape(key) + "\t" + std::to_string(*i) + "\n";
        } else if (auto* f = std::get_if<float>(&value)) {
            out += "f\t" + Escape(key) + "\t" + FloatText(*f) + "\n";
        } else {
            out += "s\t" + Escape(key) + "\t" + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    out += "end\n";
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the write below fails and is
    // logged.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string err = WriteFileAtomically(file_, out);
    if (!err.empty()) Log::Error("Settings: " + err);
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Nothing is converted: a key last set as a float or a string gives the fallback here.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Settings::SetInt(const std::string& key, int value) {
    // Replaces the old value together with its type, so a key has one type at a time.
    values_[key] = value;
    Save();
}
void Settings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Save();
}
void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}
void Settings::DeleteKey(const std::string& key) {
    // Deleting an unknown key leaves the file untouched.
    if (values_.erase(key)) Save();
}
void Settings::DeleteAll() {
    values_.clear();
    Save();
}

}  // namespace engine
