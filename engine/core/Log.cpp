/*
 * Sends each line to stderr and then to the sinks in one process-wide registry, all under the
 * registry's mutex, so lines from several threads arrive whole and in the same order everywhere.
 * LogCapture is one such sink, which stores lines in a State of its own with a second mutex for
 * its readers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
};

Registry& GetRegistry() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static Registry registry;
    return registry;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    Registry& r = GetRegistry();
    LogLine line{level, std::string(text)};
    // Held while the sinks run, and not recursive: a sink must not log, or add or remove sinks.
    std::lock_guard lock(r.mutex);
    if (r.echo) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                     text.data());
    }
    for (auto& [id, sink] : r.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // Ids aren't reused, so removing an old id can't hit a newer sink.
    int id = r.nextId++;
    r.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(id);
}

void Log::SetEcho(bool echo) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.echo = echo;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_unique<State>()) {
    // The sink holds the heap-allocated State, whose address stays fixed, and not the capture
    // itself.
    State* s = state_.get();
    id_ = Log::AddSink([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Must come before state_ is freed. RemoveSink waits for the registry mutex, so no line is
    // still being delivered when it returns.
    Log::RemoveSink(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    for (auto& l : state_->lines) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::ContainsPart(std::string_view part) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
