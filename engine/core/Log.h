#pragma once
// The text log: information and error lines. Lines go to stderr (unless silenced) and to every
// registered sink; tests read them through LogCapture.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Echo lines to stderr (on by default; tests and headless runs may turn it off).
    static void SetEcho(bool echo);
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;  // some line equals the text
    bool ContainsPart(std::string_view part) const;  // some line contains the text
    void Clear();

private:
    int id_;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
