/*
 * Checks the event dispatcher's order of calls and what happens when handlers install, uninstall,
 * clear, notify or throw while a delivery is running. Each listener writes its name to a shared
 * log and then runs its scripted reaction, so the log shows who was called and in what order. The
 * scenarios deliver the same event twice: the first log shows the effect on the running delivery,
 * the second what was left installed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Model/EventOperator.h"
#include "Model/Events/Events.h"

namespace {

// A handler object whose reaction to a delivery is scripted per scenario.
struct Listener {
    Listener(std::string name_, std::vector<std::string>* log_) : name(std::move(name_)), log(log_) {}

    std::string name;
    // Owned by the test and shared by its listeners, so it has to outlive them.
    std::vector<std::string>* log;
    std::function<void()> react;

    void onStart(REQ_StartBattle*) {
        log->push_back(name);
        // A copy, since the reaction may replace itself.
        auto reaction = react;
        if (reaction) reaction();
    }
    void onMove(REQ_SceneMove*) { log->push_back(name + ":move"); }
    void onStartAgain(REQ_StartBattle*) { log->push_back(name + ":again"); }

    // A new callback is built on each call. Object and member together identify the handler, so
    // uninstall(b.start()) finds the entry that an earlier b.start() installed.
    EventCallback start() { return EventCallback(this, &Listener::onStart); }
    EventCallback move() { return EventCallback(this, &Listener::onMove); }
};

// One script for the dispatcher and the calls expected from it. The reactions keep references to
// the bus and the listeners, so they are valid only while those live.
struct Scenario {
    const char* name;
    // Installs listeners a, b, c as it likes and scripts their reactions.
    std::function<void(EventOperator&, Listener& a, Listener& b, Listener& c)> setup;
    // What two deliveries of REQ_StartBattle call, in order.
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST(EventOperator, DeliveryScenarios) {
    auto start = REQ_StartBattle::create();
    auto move = REQ_SceneMove::create();
    const Scenario scenarios[] = {
        {"newest registration first",
         [](EventOperator& bus, Listener& a, Listener& b, Listener&) {
             bus.install(a.start());
             bus.install(b.start());
         },
         {"b", "a"},
         {"b", "a"}},
        {"the same member of the same object installs once",
         [](EventOperator& bus, Listener& a, Listener&, Listener&) {
             bus.install(a.start());
             bus.install(a.start());
         },
         {"a"},
         {"a"}},
        {"another member of the same object is another handler",
         [](EventOperator& bus, Listener& a, Listener&, Listener&) {
             bus.install(a.start());
             bus.install(EventCallback(&a, &Listener::onStartAgain));
         },
         {"a:again", "a"},
         {"a:again", "a"}},
        {"a handler that uninstalls itself is not called by a nested delivery and is gone after",
         [&](EventOperator& bus, Listener& a, Listener& b, Listener&) {
             bus.install(a.start());
             bus.install(b.start());
             // b is logged and removes itself, the nested delivery calls a, and then the outer one
             // goes on to a: b, a, a. The event is captured by copy, so the reaction holds its own
             // pointer to it.
             b.react = [&bus, &b, start] {
                 b.react = nullptr;
                 bus.uninstall(b.start());
                 bus.notify(start.get());
             };
         },
         {"b", "a", "a"},
         {"a"}},
        {"uninstalling a later handler stops it in this delivery",
         [](EventOperator& bus, Listener& a, Listener& b, Listener&) {
             bus.install(a.start());
             bus.install(b.start());
             // The reaction stays in place, so the second delivery uninstalls a again although it
             // is already gone, which changes nothing.
             b.react = [&bus, &a] { bus.uninstall(a.start()); };
         },
         {"b"},
         {"b"}},
        {"a handler installed during a delivery is first called by the next one",
         [](EventOperator& bus, Listener& a, Listener& b, Listener&) {
             bus.install(a.start());
             // The newcomer goes to the front of the list but is skipped by the running delivery.
             // It leads the next one, giving b, a.
             a.react = [&bus, &a, &b] {
                 a.react = nullptr;
                 bus.install(b.start());
             };
         },
         {"a"},
         {"b", "a"}},
        {"uninstall then install during a delivery leaves one live entry in front",
         [](EventOperator& bus, Listener& a, Listener& b, Listener&) {
             bus.install(a.start());
             bus.install(b.start());
             // b has already had its turn when a replaces it, and the new entry must not give it a
             // second one. The next delivery calls b once, so the old entry is gone.
             a.react = [&bus, &a, &b] {
                 a.react = nullptr;
                 bus.uninstall(b.start());
                 bus.install(b.start());
             };
         },
         {"b", "a"},
         {"b", "a"}},
        {"clear during a delivery stops the rest and empties the dispatcher",
         [](EventOperator& bus, Listener& a, Listener& b, Listener& c) {
             bus.install(a.start());
             bus.install(b.start());
             bus.install(c.move());
             b.react = [&bus] { bus.clear(); };
         },
         {"b"},
         {}},
        {"a nested delivery of another id runs fully; removals wait for the outermost",
         [&](EventOperator& bus, Listener& a, Listener& b, Listener& c) {
             bus.install(a.start());
             bus.install(b.start());
             bus.install(c.move());
             // c is removed during a delivery of another event, and the nested move must already
             // skip it: no "c:move" appears in the log. After the nested delivery returns, b
             // removes itself and the outer one still reaches a.
             b.react = [&bus, &b, &c, move] {
                 b.react = nullptr;
                 bus.uninstall(c.move());
                 bus.notify(move.get());
                 bus.uninstall(b.start());
             };
         },
         {"b", "a"},
         {"a"}},
    };
    for (const auto& scenario : scenarios) {
        std::vector<std::string> log;
        Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
        // The bus is declared after the listeners it points to, so it is destroyed before them.
        EventOperator bus;
        scenario.setup(bus, a, b, c);
        // The result is not a count of handlers: it is 1 here with one or two of them called, and
        // also 1 for an event without any.
        EXPECT_EQ(1, bus.notify(start.get())) << scenario.name;
        EXPECT_EQ(scenario.first, log) << scenario.name;
        log.clear();
        bus.notify(start.get());
        EXPECT_EQ(scenario.second, log) << scenario.name;
    }
}

TEST(EventOperator, HandlersOfTwoObjectsAreTwoEntries) {
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    EventOperator bus;
    bus.install(a.start());
    bus.install(b.start());
    EXPECT_EQ(2, bus.handlerCount(REQ_StartBattle::s_eventId));
    bus.uninstall(a.start());
    EXPECT_EQ(1, bus.handlerCount(REQ_StartBattle::s_eventId));
    // Removing a handler that is already gone must leave the entry of b untouched.
    bus.uninstall(a.start());
    EXPECT_EQ(1, bus.uninstall(b.start()));
    EXPECT_EQ(0, bus.handlerCount(REQ_StartBattle::s_eventId));
}

TEST(EventOperator, NullAndUnhandledEvents) {
    EventOperator bus;
    // A null event is the case that returns 0.
    EXPECT_EQ(0, bus.notify(nullptr));
    EXPECT_EQ(1, bus.notify(REQ_StartBattle::create().get()));
}

TEST(EventOperator, AThrowingHandlerLeavesTheDispatcherUsable) {
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    EventOperator bus;
    bus.install(a.start());
    bus.install(b.start());
    // The removal is requested while the delivery is running and the exception then cuts that
    // delivery short. The dispatcher has to finish its bookkeeping on the way out, or it would go
    // on acting as if a delivery were still running.
    b.react = [&bus, &b] {
        bus.uninstall(b.start());
        throw std::runtime_error("handler failed");
    };
    auto start = REQ_StartBattle::create();
    EXPECT_THROW(bus.notify(start.get()), std::runtime_error);
    // The removal was applied and later uninstalls are immediate again.
    EXPECT_EQ(1, bus.handlerCount(REQ_StartBattle::s_eventId));
    bus.uninstall(a.start());
    EXPECT_EQ(0, bus.handlerCount(REQ_StartBattle::s_eventId));
    log.clear();
    bus.notify(start.get());
    EXPECT_TRUE(log.empty());
}

}  // namespace
