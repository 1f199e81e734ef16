// CEventManager (host/services.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/seams.h"
#include "host/services.h"

namespace {

// Checks how the event manager hands a notification to its listeners, and the journal record that
// each notify leaves behind. The manager is one shared instance and the listeners capture test
// locals by reference, so the fixture resets the host on both sides of a test; none of the tests
// unsubscribes everything itself. A test subscribes lambdas, calls notify, then compares what the
// lambdas stored with the arguments and with the journal.
class Events : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
    CEventManager& events = *CEventManager::Instance();
};

}  // namespace

TEST_F(Events, IsOneInstance) { EXPECT_EQ(CEventManager::Instance(), CEventManager::Instance()); }

TEST_F(Events, ListenersRunInSubscriptionOrder) {
    std::vector<std::string> order;
    events.subscribe([&](int, std::intptr_t, void*) { order.push_back("first"); });
    const int second =
        events.subscribe([&](int, std::intptr_t, void*) { order.push_back("second"); });
    events.subscribe([&](int, std::intptr_t, void*) { order.push_back("third"); });
    EXPECT_EQ(events.notify(1002, 0, nullptr), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));

    order.clear();
    // The id returned by subscribe picks out the middle listener; the two that stay must keep
    // their relative order.
    events.unsubscribe(second);
    events.unsubscribe(12345);  // unknown id: nothing happens
    events.notify(1002, 0, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
}

TEST_F(Events, ParamCarriesAPointer) {
    std::string payload = "card data";
    std::string* received = nullptr;
    void* receivedData = nullptr;
    int receivedEvent = 0;
    events.subscribe([&](int event, std::intptr_t param, void* data) {
        receivedEvent = event;
        // The integer parameter is wide enough for an address, so the cast back must give the very
        // same object, not an equal copy.
        received = reinterpret_cast<std::string*>(param);
        receivedData = data;
    });
    int extra = 5;
    events.notify(1002, reinterpret_cast<std::intptr_t>(&payload), &extra);
    EXPECT_EQ(receivedEvent, 1002);
    ASSERT_EQ(received, &payload);
    EXPECT_EQ(*received, "card data");
    EXPECT_EQ(receivedData, &extra);

    const host_seam::Journal journal = host_seam::journal();
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].event, 1002);
    EXPECT_EQ(reinterpret_cast<std::string*>(journal.events[0].param), &payload);
    EXPECT_EQ(journal.events[0].data, &extra);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"notify(1002)"}));
}

TEST_F(Events, AListenerMayUnsubscribeWhileCalled) {
    int calls = 0;
    int id = 0;
    // Captures id by reference because subscribe returns it only after the lambda exists; a copy
    // would still hold 0.
    id = events.subscribe([&](int, std::intptr_t, void*) {
        ++calls;
        events.unsubscribe(id);
    });
    int laterCalls = 0;
    events.subscribe([&](int, std::intptr_t, void*) { ++laterCalls; });
    events.notify(1, 0, nullptr);
    events.notify(2, 0, nullptr);
    EXPECT_EQ(calls, 1);
    // Removing the first listener in the middle of a pass must not make that pass skip the next
    // one, which would leave 1 here.
    EXPECT_EQ(laterCalls, 2);
}

TEST_F(Events, NotifyWithoutListenersAndClear) {
    EXPECT_EQ(events.notify(7, -1, nullptr), 0);
    int calls = 0;
    events.subscribe([&](int, std::intptr_t, void*) { ++calls; });
    events.clear();
    events.notify(7, 0, nullptr);
    EXPECT_EQ(calls, 0);
    // Both notifications are journaled although neither reached a listener; subscribe and clear
    // add no entry.
    EXPECT_EQ(host_seam::journal().calls, (std::vector<std::string>{"notify(7)", "notify(7)"}));
    EXPECT_EQ(host_seam::journal().events[0].param, -1);
}
