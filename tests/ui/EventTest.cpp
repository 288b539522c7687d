// Listener lists: order, removal and additions from inside a running invocation, re-entry.
#include <gtest/gtest.h>

#include "engine/ui/Event.h"

using engine::Event;

TEST(Event, ListenersRunInTheOrderTheyWereAdded) {
    Event<int> e;
    std::vector<std::string> log;
    e.AddListener([&](int v) { log.push_back("a" + std::to_string(v)); });
    // The number returned by AddListener is the handle for removing that listener; the others keep
    // their order.
    int b = e.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.AddListener([&](int v) { log.push_back("c" + std::to_string(v)); });
    e.Invoke(1);
    e.RemoveListener(b);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(Event, ListenerRemovedFromInsideAnInvocationIsNotCalledAfterwards) {
    Event<> e;
    std::vector<std::string> log;
    int second = 0;
    e.AddListener([&] {
        log.push_back("first");
        e.RemoveListener(second);
    });
    // The first listener captures this id by reference, so it sees the value assigned here. On the
    // second Invoke it removes an id that is already gone, which must do no harm.
    second = e.AddListener([&] { log.push_back("second"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST(Event, ListenerThatRemovesItselfFinishesItsOwnRun) {
    Event<> e;
    int id = 0, runs = 0;
    std::string captured = "still here";
    // The string is captured by value and so lives inside the listener. Destroying the listener at
    // the moment of removal would leave the check below reading a dead string.
    id = e.AddListener([&, captured] {
        e.RemoveListener(id);
        ++runs;
        EXPECT_EQ(captured, "still here");  // the listener's state lives until it returns
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(Event, ListenerAddedFromInsideRunsFromTheNextInvocation) {
    Event<> e;
    std::vector<std::string> log;
    e.AddListener([&] {
        log.push_back("outer");
        // Many additions would move a plain vector's storage under the running listener.
        for (int i = 0; i < 64; ++i) e.AddListener([&] { log.push_back("added"); });
    });
    e.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    log.clear();
    e.Invoke();
    // The outer listener and the 64 added by the first run. The second run adds 64 more, which
    // again have to wait.
    EXPECT_EQ(log.size(), 65u);
}

TEST(Event, NestedInvocationRunsTheWholeListBeforeTheOuterOneGoesOn) {
    Event<int> e;
    std::vector<std::string> log;
    e.AddListener([&](int v) {
        log.push_back("a" + std::to_string(v));
        // The condition ends the recursion: only the outer call, with 1, invokes again. The inner
        // call therefore logs a2 and b2 before the outer one reaches b1.
        if (v == 1) e.Invoke(2);
    });
    e.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(Event, RemoveAllFromInsideStopsTheRestOfTheRun) {
    Event<> e;
    int later = 0;
    // The running listener removes itself here too, so the second Invoke finds an empty list.
    e.AddListener([&] { e.RemoveAllListeners(); });
    e.AddListener([&] { ++later; });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(e.ListenerCount(), 0);
}
