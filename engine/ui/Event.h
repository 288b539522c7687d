#pragma once
// A list of listeners that run, synchronously and in the order they were added, when the event
// is invoked.
//
// Invoking tolerates listeners that change the list or invoke the same event again from inside:
// a listener removed during an invocation is not called afterwards, a listener added during an
// invocation first runs at the next one, and a nested invocation runs the whole list itself.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for RemoveListener (ids start at 1 and are never reused by this event).
    int AddListener(Listener listener) {
        auto entry = std::make_unique<Entry>();
        entry->id = nextId_++;
        entry->listener = std::move(listener);
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }

    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e && e->id == id) Remove(e);
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& e : entries_)
            if (e) Remove(e);
        Compact();
    }

    int ListenerCount() const {
        int n = 0;
        for (auto& e : entries_)
            if (e && !e->removed) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        // Entries are heap-allocated so that a listener running while the list grows stays put.
        size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            Entry* e = entries_[i].get();
            if (e && !e->removed) e->listener(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        Listener listener;
    };

    void Remove(std::unique_ptr<Entry>& e) {
        // While invoking, the entry (possibly the running listener) is only marked.
        if (depth_ > 0) e->removed = true;
        else e.reset();
    }

    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e || e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
