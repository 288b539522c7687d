#pragma once
// The persistent key-value settings store: integer, float and text keys, written through to a
// file in the data folder at every change (atomically), so values survive a restart or a crash.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    Settings() = default;  // in memory only, until Open
    // Loads the file (a missing file is an empty store) and writes every later change to it.
    explicit Settings(std::filesystem::path file);

    // The store the app uses; the app opens it on its data folder at start.
    static Settings& Shared();
    void Open(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Save();
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
