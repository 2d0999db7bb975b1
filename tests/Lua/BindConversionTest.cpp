// The crossing between scripts and native calls, on a probe class of our own
// in a registry of its own: how each parameter type receives script values,
// how results come back, and how handles behave.
#include "Lua/Bind/Class.h"
#include "Lua/Bind/Interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records what each bound method received and counts calls. The fields start at sentinel values
// (-99, 99, "unset") that no case expects, so a call that did not run stays visible.
struct Probe
{
    int intValue = -99;
    unsigned int unsignedValue = 99;
    float floatValue = -99.0f;
    bool boolValue = false;
    std::string textValue = "unset";
    Probe* pointerValue = nullptr;
    int callCount = 0;

    void takeInt(int v) { intValue = v; ++callCount; }
    void takeUnsigned(unsigned int v) { unsignedValue = v; ++callCount; }
    void takeFloat(float v) { floatValue = v; ++callCount; }
    void takeBool(bool v) { boolValue = v; ++callCount; }
    void takeText(std::string v) { textValue = std::move(v); ++callCount; }
    void takePointer(Probe* v) { pointerValue = v; ++callCount; }
    void takeThree(int a, float b, const std::string& c)
    {
        intValue = a;
        floatValue = b;
        textValue = c;
        ++callCount;
    }
    // Each branch increments callCount before it throws, so the count shows the method was
    // entered. The three throws are a standard exception with a message, std::bad_alloc, and a
    // non-standard int.
    void fail(int how)
    {
        ++callCount;
        if (how == 0)
            throw std::runtime_error("the game refused");
        if (how == 1)
            throw std::bad_alloc();
        throw 42;
    }
    int negative() const { return -5; }
    // Returns a value above the int range, to check that unsigned results come back as the exact
    // number.
    unsigned int largest() const { return 4294967295u; }
    Probe* none() { return nullptr; }
    Probe* self() { return this; }
    float half() const { return 0.5f; }
    bool yes() const { return true; }
};

// An unrelated second class; a handle of it must not be accepted where a Probe* is expected.
struct Other
{
    int n = 0;
};

int sStaticCalls = 0;
std::string sStaticText;

// Adds n instead of counting, so the total shows both that the call ran and how its int argument
// was converted (2.7 becomes 2).
void staticTwo(const std::string& text, int n)
{
    sStaticText = text;
    sStaticCalls += n;
}

int sReferenceSeen = 0;
void takeReference(const Probe& probe)
{
    sReferenceSeen = probe.intValue;
}

class BindConversion : public ::testing::Test
{
protected:
    // A new fixture is made for each test, with its own registry, interpreter and Probe. Both
    // classes are registered before the Interpreter is constructed from the registry.
    BindConversion()
    {
        Bind::Class<Probe>("Probe", registry)
            .method("takeInt", &Probe::takeInt)
            .method("takeUnsigned", &Probe::takeUnsigned)
            .method("takeFloat", &Probe::takeFloat)
            .method("takeBool", &Probe::takeBool)
            .method("takeText", &Probe::takeText)
            .method("takePointer", &Probe::takePointer)
            .method("takeThree", &Probe::takeThree)
            .method("fail", &Probe::fail)
            .method("negative", &Probe::negative)
            .method("largest", &Probe::largest)
            .method("none", &Probe::none)
            .method("self", &Probe::self)
            .method("half", &Probe::half)
            .method("yes", &Probe::yes)
            .staticFunction("two", &staticTwo)
            .staticFunction("reference", &takeReference);
        Bind::Class<Other>("Other", registry).property("n", &Other::n);
        interpreter = std::make_unique<Bind::Interpreter>(registry);
        // Exposes the fixture's own members as the script globals probe and other.
        interpreter->setObject("probe", &probe);
        interpreter->setObject("other", &other);
    }

    // Runs the chunk and expects it to succeed.
    void run(const std::string& chunk)
    {
        // run returns an optional error text; an empty optional means the chunk succeeded.
        auto error = interpreter->run(chunk);
        EXPECT_FALSE(error.has_value()) << chunk << ": " << error.value_or("");
    }

    std::string failure(const std::string& chunk)
    {
        // A chunk that unexpectedly succeeds yields "(no error)", which makes a readable mismatch
        // against the expected error.
        return interpreter->run(chunk).value_or("(no error)");
    }

    Bind::ClassRegistry registry;
    Probe probe;
    Other other;
    // Declared last, so it is destroyed first, before the objects and the registry it refers to.
    std::unique_ptr<Bind::Interpreter> interpreter;
};

TEST_F(BindConversion, IntParametersTruncateTowardZeroAndKeepTheLow32Bits)
{
    // Numbers truncate toward zero. Numeric strings are parsed, including hex and surrounding
    // blanks. Values that are not numbers give 0. Out-of-range values keep their low 32 bits:
    // 4294967301 = 2^32+5 gives 5, 2^31 gives INT_MIN and -2^31-1 gives INT_MAX. Infinity, NaN and
    // 1e300 give 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"3.9", 3},          {"-3.9", -3},         {"'7'", 7},        {"' 2.5 '", 2},
        {"'0x10'", 16},      {"{}", 0},            {"nil", 0},        {"true", 0},
        {"'seven'", 0},      {"4294967301", 5},    {"2^31", std::numeric_limits<int>::min()},
        {"-2^31 - 1", std::numeric_limits<int>::max()}, {"1/0", 0},    {"0/0", 0},
        {"1e300", 0},
    };
    for (const auto& [value, expected] : cases) {
        // Reset to the sentinel for every case, so an expected 0 cannot be left over from the
        // previous case.
        probe.intValue = -99;
        run("probe:takeInt(" + value + ")");
        EXPECT_EQ(probe.intValue, expected) << value;
    }
}

TEST_F(BindConversion, UnsignedParametersWrapNegativeNumbers)
{
    // -1 wraps to 4294967295; -1.5 truncates to -1 first and wraps the same way; 2^32 keeps no low
    // bits and gives 0.
    const std::vector<std::pair<std::string, unsigned int>> cases = {
        {"-1", 4294967295u}, {"-1.5", 4294967295u}, {"5.99", 5u}, {"'12'", 12u}, {"{}", 0u}, {"4294967296", 0u},
    };
    for (const auto& [value, expected] : cases) {
        run("probe:takeUnsigned(" + value + ")");
        EXPECT_EQ(probe.unsignedValue, expected) << value;
    }
}

TEST_F(BindConversion, FloatParametersNarrowNumbersAndNumericStrings)
{
    // Values beyond float range become ±infinity. -0.1 is compared exactly with -0.1f because both
    // round the same double.
    const std::vector<std::pair<std::string, float>> cases = {
        {"2.5", 2.5f}, {"'2.5'", 2.5f}, {"{}", 0.0f}, {"nil", 0.0f}, {"-0.1", -0.1f},
        {"1e300", std::numeric_limits<float>::infinity()}, {"-1e300", -std::numeric_limits<float>::infinity()},
    };
    for (const auto& [value, expected] : cases) {
        run("probe:takeFloat(" + value + ")");
        EXPECT_EQ(probe.floatValue, expected) << value;
    }
}

TEST_F(BindConversion, BoolParametersFollowTruthiness)
{
    // Only nil and false are false in Lua; 0, '' and a table are all true.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", true}, {"''", true}, {"{}", true}, {"true", true}, {"nil", false}, {"false", false},
    };
    for (const auto& [value, expected] : cases) {
        // Set to the opposite of the expected value, so each case must write it.
        probe.boolValue = !expected;
        run("probe:takeBool(" + value + ")");
        EXPECT_EQ(probe.boolValue, expected) << value;
    }
}

TEST_F(BindConversion, StringParametersTakeTextsAndNumbers)
{
    // Numbers are turned into text by Lua's own formatting (12 becomes "12", 1e15 becomes
    // "1e+15"). An embedded zero byte cuts the text at "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'abc'", "abc"}, {"12", "12"}, {"2.5", "2.5"}, {"'a\\0b'", "a"}, {"1e15", "1e+15"},
    };
    for (const auto& [value, expected] : cases) {
        run("probe:takeText(" + value + ")");
        EXPECT_EQ(probe.textValue, expected) << value;
    }
    // No text to pass: the call is refused and the method does not run.
    for (const std::string value : {"nil", "{}", "true", "probe"}) {
        probe.callCount = 0;
        // rfind(..., 0) == 0 is a prefix check, since the message goes on with the received type.
        // #2 is the first real argument, because the colon call passes probe as #1.
        EXPECT_EQ(failure("probe:takeText(" + value + ")").rfind("Expected a string at #2 (got ", 0), 0u) << value;
        EXPECT_EQ(probe.callCount, 0) << value;
    }
}

TEST_F(BindConversion, PointerParametersTakeHandlesOfTheirClassAndNullOtherwise)
{
    run("probe:takePointer(probe)");
    EXPECT_EQ(probe.pointerValue, &probe);
    // Anything but a Probe handle arrives as nullptr: nil, a number, a table, a handle of Other,
    // and the class table itself.
    for (const std::string value : {"nil", "5", "{}", "other", "SLB.Probe"}) {
        probe.pointerValue = &probe;
        run("probe:takePointer(" + value + ")");
        EXPECT_EQ(probe.pointerValue, nullptr) << value;
    }
}

TEST_F(BindConversion, ArgumentsConvertLeftToRightAndAFailureStopsTheCall)
{
    // -7.5 truncates to -7, the string '0.25' becomes 0.25f, and the number 3 becomes "3". In the
    // failing call the third parameter is argument #4 because self is #1, and the method never
    // runs.
    run("probe:takeThree(-7.5, '0.25', 3)");
    EXPECT_EQ(probe.intValue, -7);
    EXPECT_FLOAT_EQ(probe.floatValue, 0.25f);
    EXPECT_EQ(probe.textValue, "3");
    probe.callCount = 0;
    EXPECT_EQ(failure("probe:takeThree(1, 2, nil)"), "Expected a string at #4 (got nil)");
    EXPECT_EQ(probe.callCount, 0);
}

TEST_F(BindConversion, ResultsComeBackAsScriptValues)
{
    // An int result comes back as -5, the unsigned result keeps its exact value, and a null
    // pointer becomes nil.
    run("a = probe:negative(); b = probe:largest(); c = probe:none(); d = probe:half(); e = probe:yes()");
    EXPECT_EQ(interpreter->number("a"), -5.0);
    EXPECT_EQ(interpreter->number("b"), 4294967295.0);
    EXPECT_TRUE(interpreter->isNil("c"));
    EXPECT_EQ(interpreter->number("d"), 0.5);
    run("assert(e == true)");
    // Every hand-over is a fresh handle: equal objects, unequal values; both work.
    run("x = probe:self(); y = probe:self(); assert(x ~= y); assert(x ~= probe); x:takeInt(11)");
    EXPECT_EQ(probe.intValue, 11);
    // A handle is userdata whose tostring starts with the class name and ": ".
    run("assert(type(probe) == 'userdata'); assert(tostring(probe):find('^Probe: '))");
}

TEST_F(BindConversion, StaticFunctionsCountEveryArgument)
{
    sStaticCalls = 0;
    run("SLB.Probe.two('hello', 2.7)");
    EXPECT_EQ(sStaticText, "hello");
    EXPECT_EQ(sStaticCalls, 2);
    // A colon call passes SLB.Probe as an extra first argument, making three. Both wrong counts
    // are rejected before the function runs, so sStaticCalls stays 2.
    EXPECT_EQ(failure("SLB.Probe:two('x', 1)"), "Error number of arguments (given 3 -> expected 2)");
    EXPECT_EQ(failure("SLB.Probe.two()"), "Error number of arguments (given 0 -> expected 2)");
    EXPECT_EQ(sStaticCalls, 2);
}

TEST_F(BindConversion, ReferenceParametersNeedAHandle)
{
    probe.intValue = 42;
    run("SLB.Probe.reference(probe)");
    EXPECT_EQ(sReferenceSeen, 42);
    // The error names the class by its C++ type, and Probe is declared inside the unnamed
    // namespace.
    const std::string expected = "Can not get a reference of class " + std::string("(anonymous namespace)::Probe");
    for (const std::string value : {"nil", "other", "3", "SLB.Probe"})
        EXPECT_EQ(failure("SLB.Probe.reference(" + value + ")"), expected) << value;
}

TEST_F(BindConversion, PropertiesReadAndWriteTheMember)
{
    other.n = 4;
    // 4*2+0.9 = 8.9, which is truncated to 8 when written to the int member.
    run("other.n = other.n * 2 + 0.9");
    EXPECT_EQ(other.n, 8);
    // Reading or writing n through the class table instead of an instance has no object to act on
    // and fails.
    EXPECT_EQ(failure("return SLB.Other.n"), "Invalid object to get a property from");
    EXPECT_EQ(failure("SLB.Other.n = 1"), "Invalid object to set a property from");
    // Names that are neither members nor properties read as nil.
    run("assert(other.unknown == nil); assert(probe.n == nil)");
}

TEST_F(BindConversion, AnInterpreterKeepsItsClassesWhenTheRegistryGoes)
{
    // The registry is freed before the interpreter is used, yet the call still reaches the bound
    // method.
    auto own = std::make_unique<Bind::ClassRegistry>();
    Bind::Class<Probe>("Probe", *own).method("takeInt", &Probe::takeInt);
    Bind::Interpreter kept(*own);
    own.reset();
    kept.setObject("probe", &probe);
    EXPECT_FALSE(kept.run("probe:takeInt(77)").has_value());
    EXPECT_EQ(probe.intValue, 77);
}

TEST_F(BindConversion, WhatTheGameThrowsBecomesAScriptErrorThatScriptsCanCatch)
{
    // A standard exception passes its message through; the int throw gets a fixed text.
    EXPECT_EQ(failure("probe:fail(0)"), "the game refused");
    EXPECT_EQ(failure("probe:fail(1)"), "std::bad_alloc");
    EXPECT_EQ(failure("probe:fail(2)"), "the game failed in a call from a script");
    // A script may catch it like any error of its own.
    run("ok, message = pcall(probe.fail, probe, 0)\nassert(not ok and message == 'the game refused')");
    // Four calls in all: three failed calls and the one made through pcall.
    EXPECT_EQ(probe.callCount, 4);
}

TEST_F(BindConversion, ErrorsComeBackAsTextsAndTheInterpreterGoesOn)
{
    // Level 0 adds no position prefix. A table used as the error object is reported by type, a
    // syntax error comes back as Lua's own message, and the next run still works.
    EXPECT_EQ(failure("error('plain', 0)"), "plain");
    EXPECT_EQ(failure("error({}, 0)"), "(error object is a table value)");
    EXPECT_EQ(failure("this is not lua"), "[string \"this is not lua\"]:1: '=' expected near 'is'");
    run("probe:takeInt(1)");
    EXPECT_EQ(probe.intValue, 1);
}

} // namespace
