/*
 * Checks the registry of named, typed attributes and their change signal. One name gives one
 * shared attribute per type, and an empty name makes a new numbered attribute each time. A name
 * held by one type answers null for any other type. A new attribute holds its type's zero, and
 * every set notifies listeners after the value is stored. The tests share one process-wide
 * registry, so each uses its own names and measures ids and counts against a value read at its
 * start.
 */
#include "Settings/AttributeManager.h"
#include "Settings/DataDescriptor.h"
#include "Settings/Resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each notified value. When an attribute is attached, it also records what that attribute
// holds during the call, so a test can tell whether the value was stored before listeners ran.
template <typename T>
struct Watcher
{
    std::vector<T> seen;
    typename Attribute<T>::Shared attribute;
    std::vector<T> valueInside;

    void onChange(const T& v)
    {
        seen.push_back(v);
        if (attribute)
            valueInside.push_back(attribute->value);
    }
};

} // namespace

TEST(AttributeManager, SameNameSameAttributeAndOneIdPerCreation)
{
    // Other tests also add to the global registry, so ids are checked against the count read here.
    // The first lookup creates the attribute with id equal to before, and the second lookup
    // creates nothing.
    const auto before = AttributeManager::createdCount();
    auto first = AttributeManager::get<int>("AttributeTest.Same");
    auto again = AttributeManager::get<int>("AttributeTest.Same");
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->name, "AttributeTest.Same");
    EXPECT_EQ(first->id, before);
    EXPECT_EQ(AttributeManager::createdCount(), before + 1);
}

TEST(AttributeManager, EmptyNamesMakeNewAttributesNamedAfterTheirIds)
{
    auto a = AttributeManager::get<std::string>("");
    auto b = AttributeManager::get<std::string>("");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // If a gets id 5, its name is "Attribute 5", and b must get id 6 and the name "Attribute 6".
    EXPECT_EQ(a->name, "Attribute " + std::to_string(a->id));
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(b->name, "Attribute " + std::to_string(b->id));
    // The generated name finds the attribute afterwards.
    EXPECT_EQ(AttributeManager::get<std::string>(a->name), a);
}

TEST(AttributeManager, ANameKeepsItsValueType)
{
    auto asInt = AttributeManager::get<int>("AttributeTest.Typed");
    asInt->set(41);
    const auto count = AttributeManager::createdCount();
    // A lookup under the wrong type answers nullptr and creates nothing, as the unchanged count
    // shows. The int attribute keeps 41.
    EXPECT_EQ(AttributeManager::get<float>("AttributeTest.Typed"), nullptr);
    EXPECT_EQ(AttributeManager::get<std::string>("AttributeTest.Typed"), nullptr);
    EXPECT_EQ(AttributeManager::createdCount(), count);
    auto back = AttributeManager::get<int>("AttributeTest.Typed");
    EXPECT_EQ(back, asInt);
    EXPECT_EQ(back->value, 41);
}

TEST(AttributeManager, NewAttributesHoldTheZeroOfTheirType)
{
    EXPECT_EQ(AttributeManager::get<int>("AttributeTest.NewInt")->value, 0);
    EXPECT_EQ(AttributeManager::get<unsigned int>("AttributeTest.NewUnsigned")->value, 0u);
    EXPECT_EQ(AttributeManager::get<bool>("AttributeTest.NewBool")->value, false);
    EXPECT_EQ(AttributeManager::get<float>("AttributeTest.NewFloat")->value, 0.0f);
    EXPECT_EQ(AttributeManager::get<char>("AttributeTest.NewChar")->value, '\0');
    EXPECT_EQ(AttributeManager::get<std::string>("AttributeTest.NewText")->value, "");
    EXPECT_EQ(AttributeManager::get<unsigned long>("AttributeTest.NewLong")->value, 0ul);
    // For the class types, the zero is a default-built Resolution and a null descriptor pointer.
    EXPECT_EQ(AttributeManager::get<Resolution>("AttributeTest.NewResolution")->value, Resolution{});
    EXPECT_EQ(AttributeManager::get<std::shared_ptr<DataDescriptor<float>>>("AttributeTest.NewDescriptor")->value,
              nullptr);
}

TEST(Attribute, SetAlwaysNotifiesWithTheStoredValue)
{
    auto attribute = AttributeManager::get<float>("AttributeTest.Notify");
    Watcher<float> watcher;
    watcher.attribute = attribute;
    attribute->set(1.5f); // before connecting: nobody hears it
    attribute->changed.connect(Signals::bind(&watcher, &Watcher<float>::onChange));
    EXPECT_TRUE(watcher.seen.empty());
    attribute->set(2.5f);
    attribute->set(2.5f); // unchanged value: notified again
    EXPECT_EQ(watcher.seen, (std::vector<float>{2.5f, 2.5f}));
    // valueInside matching seen shows that value already holds the new number when the listener
    // runs.
    EXPECT_EQ(watcher.valueInside, (std::vector<float>{2.5f, 2.5f}));
    // The attribute outlives the local watcher, so the listener must be removed by an equal
    // binding before the watcher goes away.
    attribute->changed.disconnect(Signals::bind(&watcher, &Watcher<float>::onChange));
}
