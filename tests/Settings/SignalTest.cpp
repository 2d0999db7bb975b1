/*
 * Checks Signals::Signal<int> end to end: bindings made with Signals::bind from an object pointer
 * and a member function are connected, fired with a value, and removed by passing disconnect a
 * newly made equal binding. Recorder and Meddler append each call to a shared string log, so each
 * test compares that log with the order of calls it expects. The last test uses Meddler to
 * connect, disconnect or fire the same signal from inside a running binding. It pins down what the
 * current firing then sees.
 */
#include "Settings/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call as "<name>:<value>" into a shared log.
struct Recorder
{
    std::string name;
    // Not owned; each test points it at a local vector that outlives the Recorder.
    std::vector<std::string>* log;

    void onValue(const int& value) { log->push_back(name + ":" + std::to_string(value)); }
    void onOther(const int& value) { log->push_back(name + "/other:" + std::to_string(value)); }
};

using Binding = std::shared_ptr<Signals::IFunctionBinding<int>>;

} // namespace

TEST(Signal, RunsBindingsInConnectionOrderAndSkipsNullEntries)
{
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    Signals::Signal<int> signal;
    signal(1); // nothing connected: nothing happens
    signal.connect(Signals::bind(&a, &Recorder::onValue));
    // connect accepts a null entry; the expected log shows firing passes over it rather than
    // calling it.
    signal.connect(nullptr);
    signal.connect(Signals::bind(&b, &Recorder::onValue));
    signal.connect(Signals::bind(&c, &Recorder::onValue));
    signal(7);
    EXPECT_EQ(log, (std::vector<std::string>{"A:7", "B:7", "C:7"}));
}

TEST(Signal, DisconnectRemovesOneEqualEntryMadeAfresh)
{
    struct Case {
        const char* what;
        bool sameObject;
        bool sameFunction;
        std::size_t left;
    };
    // left is the size expected after one disconnect from a list that holds the same binding
    // twice. A matching binding removes exactly one of the two copies, and a different object or
    // member function matches neither.
    const Case cases[] = {
        {"same object and function", true, true, 1},
        {"other object", false, true, 2},
        {"other member function", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Recorder a{"A", &log}, other{"X", &log};
        Signals::Signal<int> signal;
        signal.connect(Signals::bind(&a, &Recorder::onValue));
        signal.connect(Signals::bind(&a, &Recorder::onValue)); // twice: in the list twice
        signal(1);
        EXPECT_EQ(log.size(), 2u);
        // The test expects a freshly built binding to match, so disconnect compares what is bound,
        // not the shared_ptr itself.
        signal.disconnect(Signals::bind(c.sameObject ? &a : &other,
                                        c.sameFunction ? &Recorder::onValue : &Recorder::onOther));
        EXPECT_EQ(signal.size(), c.left);
    }
}

TEST(Signal, DisconnectKeepsTheOrderOfTheOthers)
{
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    Signals::Signal<int> signal;
    signal.connect(Signals::bind(&a, &Recorder::onValue));
    signal.connect(Signals::bind(&b, &Recorder::onValue));
    signal.connect(Signals::bind(&c, &Recorder::onValue));
    signal.disconnect(Signals::bind(&b, &Recorder::onValue));
    // No null entry is in the list, so disconnecting nullptr must leave A and C untouched.
    signal.disconnect(nullptr);
    signal(2);
    EXPECT_EQ(log, (std::vector<std::string>{"A:2", "C:2"}));
}

namespace {

// A binding that does something to its own signal while the signal fires.
struct Meddler
{
    Signals::Signal<int>* signal;
    std::vector<std::string>* log;
    // Connected by the first connectLate call only; it is then cleared so later firings add
    // nothing more.
    Recorder* late;
    // Read only by changeValue; it points at the very int the test passes to the signal.
    int* shared = nullptr;
    // Counts fireAgain calls so that only the first one fires the signal again, which keeps the
    // recursion to one nested level.
    int depth = 0;

    void connectLate(const int& v)
    {
        log->push_back("connect:" + std::to_string(v));
        if (late) {
            signal->connect(Signals::bind(late, &Recorder::onValue));
            late = nullptr;
        }
    }
    void removeSelf(const int& v)
    {
        log->push_back("removeSelf:" + std::to_string(v));
        // Builds a new binding equal to its own entry and disconnects it while the signal is still
        // running that entry.
        signal->disconnect(Signals::bind(this, &Meddler::removeSelf));
    }
    void fireAgain(const int& v)
    {
        log->push_back("fire:" + std::to_string(v));
        if (depth++ == 0)
            (*signal)(v + 100);
    }
    void changeValue(const int& v)
    {
        log->push_back("change:" + std::to_string(v));
        *shared = 99;
    }
};

} // namespace

TEST(Signal, BindingsThatChangeTheSignalWhileItFires)
{
    {
        SCOPED_TRACE("connected during a firing: runs in the same firing");
        std::vector<std::string> log;
        Signals::Signal<int> signal;
        Recorder late{"L", &log};
        Meddler m{&signal, &log, &late};
        signal.connect(Signals::bind(&m, &Meddler::connectLate));
        signal(1);
        // L:1 shows that a binding appended during a firing is reached by the same firing.
        EXPECT_EQ(log, (std::vector<std::string>{"connect:1", "L:1"}));
    }
    {
        SCOPED_TRACE("a binding that removes itself: the next entry slips past this firing");
        std::vector<std::string> log;
        Signals::Signal<int> signal;
        Recorder b{"B", &log}, c{"C", &log};
        Meddler m{&signal, &log, nullptr};
        signal.connect(Signals::bind(&m, &Meddler::removeSelf));
        signal.connect(Signals::bind(&b, &Recorder::onValue));
        signal.connect(Signals::bind(&c, &Recorder::onValue));
        signal(3);
        EXPECT_EQ(log, (std::vector<std::string>{"removeSelf:3", "C:3"}));
        log.clear();
        // The second firing shows that B was only passed over, not removed, and that removeSelf is
        // gone.
        signal(4);
        EXPECT_EQ(log, (std::vector<std::string>{"B:4", "C:4"}));
    }
    {
        SCOPED_TRACE("a nested firing runs to its end before the outer one goes on");
        std::vector<std::string> log;
        Signals::Signal<int> signal;
        Recorder b{"B", &log};
        Meddler m{&signal, &log, nullptr};
        signal.connect(Signals::bind(&m, &Meddler::fireAgain));
        signal.connect(Signals::bind(&b, &Recorder::onValue));
        signal(5);
        // fire:105 and B:105 come before B:5. The nested call with v + 100 runs every binding,
        // then the outer firing resumes with B and the original 5.
        EXPECT_EQ(log, (std::vector<std::string>{"fire:5", "fire:105", "B:105", "B:5"}));
    }
    {
        SCOPED_TRACE("later bindings see a change of the passed value");
        std::vector<std::string> log;
        Signals::Signal<int> signal;
        Recorder b{"B", &log};
        int value = 6;
        Meddler m{&signal, &log, nullptr, &value};
        signal.connect(Signals::bind(&m, &Meddler::changeValue));
        signal.connect(Signals::bind(&b, &Recorder::onValue));
        // B logs 99, so every binding is expected to see the caller's int itself rather than a
        // copy taken before the firing.
        signal(value);
        EXPECT_EQ(log, (std::vector<std::string>{"change:6", "B:99"}));
    }
}
