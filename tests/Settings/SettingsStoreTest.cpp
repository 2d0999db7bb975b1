/*
 * Checks how a Settings<T> store keeps, registers, notifies and writes its keys for each value
 * type. checkStoreRules runs the same steps for each type: it creates a record for a key, watches
 * the record's attributes through StoreWatcher, and then sets and registers values. The other
 * tests cover warnings for empty keys, ending a store, ending all stores, and records that unbind
 * once their store has ended. Each test starts from FreshHome, with no stores and a HOME folder of
 * its own.
 */
#include "Settings/AttributeManager.h"
#include "Settings/EmptyDescriptor.h"
#include "Settings/Enum.h"
#include "Settings/Settings.h"
#include "Settings/SettingsStores.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace SettingsTest;

namespace {

// Keeps every value the attribute's signal delivers, and counts descriptor changes, so each check
// can count the notifications a call causes.
template <typename T>
struct StoreWatcher
{
    std::vector<T> values;
    int descriptorCalls = 0;
    void onValue(const T& v) { values.push_back(v); }
    void onDescriptor(const std::shared_ptr<DataDescriptor<T>>&) { ++descriptorCalls; }
};

class SettingsStore : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        // Lets the warnings reach the captured output that the tests compare.
        Kit::Utils::muteChannels(false);
    }
};

// The same rules for every value type.
template <typename T>
void checkStoreRules(const T& first, const T& second)
{
    auto store = Settings<T>::the();
    EXPECT_EQ(store, Settings<T>::the());
    // Adds the type tag so that each type works on a key of its own.
    const std::string key = "StoreTest.Key." + store->typeTag();

    // An unknown key is made with the zero value.
    EXPECT_EQ(store->get(key), T());
    auto record = store->getSetting(key);
    ASSERT_TRUE(record);
    EXPECT_EQ(record, store->getSetting(key));
    // The record's attribute is the one AttributeManager hands out for this key and type, so
    // values set through the store reach anyone bound to that attribute.
    EXPECT_EQ(record->attribute, AttributeManager::get<T>(key));

    StoreWatcher<T> watcher;
    // The watcher is local, so the disconnects at the end use equal bindings to remove these
    // connections before the watcher is gone.
    record->attribute->changed.connect(Signals::bind(&watcher, &StoreWatcher<T>::onValue));
    record->descriptorAttribute->changed.connect(Signals::bind(&watcher, &StoreWatcher<T>::onDescriptor));

    store->set(key, first);
    // set does not compare with the held value, so two equal sets give two notifications.
    store->set(key, first); // unchanged: notified again
    EXPECT_EQ(store->get(key), first);
    EXPECT_EQ(watcher.values, (std::vector<T>{first, first}));

    // Registering a held key keeps its value and only installs the descriptor.
    auto options = std::make_shared<Enum<T>>();
    // The record already holds first, so the value stays and no value notification follows;
    // watcher.values stays at size 2.
    store->registerSetting(key, second, options);
    EXPECT_EQ(store->get(key), first);
    EXPECT_EQ(watcher.values.size(), 2u);
    EXPECT_EQ(record->descriptorAttribute->value, options);
    // Registering without a descriptor installs an EmptyDescriptor, which is the second descriptor
    // notification.
    store->registerSetting(key, second);
    EXPECT_NE(std::dynamic_pointer_cast<EmptyDescriptor<T>>(record->descriptorAttribute->value), nullptr);
    EXPECT_EQ(watcher.descriptorCalls, 2);

    // Registering a new key sets the default and notifies.
    const std::string fresh = key + ".Registered";
    StoreWatcher<T> freshWatcher;
    // The watcher binds through AttributeManager before the store knows the key, so it sees the
    // notification for the default.
    AttributeManager::get<T>(fresh)->changed.connect(Signals::bind(&freshWatcher, &StoreWatcher<T>::onValue));
    store->registerSetting(fresh, second);
    EXPECT_EQ(store->get(fresh), second);
    EXPECT_EQ(freshWatcher.values, (std::vector<T>{second}));

    record->attribute->changed.disconnect(Signals::bind(&watcher, &StoreWatcher<T>::onValue));
    record->descriptorAttribute->changed.disconnect(Signals::bind(&watcher, &StoreWatcher<T>::onDescriptor));
    AttributeManager::get<T>(fresh)->changed.disconnect(Signals::bind(&freshWatcher, &StoreWatcher<T>::onValue));
}

} // namespace

TEST_F(SettingsStore, RegisterGetSetAndNotifyForEveryType)
{
    checkStoreRules<int>(-5, 60);
    checkStoreRules<unsigned int>(1280u, 16u);
    checkStoreRules<bool>(true, false);
    checkStoreRules<float>(0.25f, 3.0f);
    checkStoreRules<Resolution>(Resolution{1024, 768, 8, 8, 8}, Resolution{640, 480, 8, 8, 2});
}

TEST_F(SettingsStore, EmptyKeysAreRefusedWithTheirMessages)
{
    auto store = Settings<int>::the();
    // Each case has a name for the trace, a call made with the empty key, and the exact output
    // expected from it.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {"get",
         [&] {
             // get returns a reference even for the empty key, and the value it reads is 0.
             const int& value = store->get("");
             EXPECT_EQ(value, 0);
         },
         "Warning: Settings: Get option with empty name.\n"},
        {"getSetting", [&] { EXPECT_EQ(store->getSetting(""), nullptr); },
         "Warning: Settings: Get option with empty name.\n"},
        {"set", [&] { store->set("", 4); }, "Warning: Setting: Set option with empty name.\n"},
        {"registerSetting", [&] { store->registerSetting("", 4, std::make_shared<Enum<int>>()); },
         "Warning: Settings: Default value set with empty name.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing inside the loop compares each call's output on its own.
        CapturedStdout out;
        c.call();
        EXPECT_EQ(out.text(), c.line);
    }
    // Nothing was made for the empty key: the store writes no line for it.
    Settings<int>::end();
    EXPECT_EQ(readFile(file("i")), "");
}

TEST_F(SettingsStore, EndingWritesOnceAndNeverRecreatesTheStore)
{
    auto store = Settings<unsigned int>::the();
    store->set("GFX_ScreenWidth", 800u);
    // Ending writes the file once and marks the store as ended.
    Settings<unsigned int>::end();
    EXPECT_TRUE(store->hasEnded());
    EXPECT_EQ(readFile(file("j")), "j GFX_ScreenWidth 800\n");
    // The ended store stays the instance, so no new store is made that would read the file again.
    EXPECT_EQ(Settings<unsigned int>::the(), store); // not made anew

    // Later use stays in memory, with one warning, and is never written.
    CapturedStdout out;
    EXPECT_EQ(store->get("GFX_ScreenWidth"), 800u); // the value lives on in its attribute
    store->set("GFX_ScreenWidth", 1024u);
    store->set("GFX_ScreenHeight", 768u);
    // Saving from an ended store writes nothing; the file keeps the value from the first end.
    store->saveSettings(file("j").string());
    Settings<unsigned int>::end();
    StoreAccess<unsigned int>::drop(); // what the end of the program does
    EXPECT_EQ(readFile(file("j")), "j GFX_ScreenWidth 800\n");
    const std::string text = out.text();
    // find and rfind agree only when the message appears at most once, so any repeat fails here.
    EXPECT_EQ(text.find("has already been saved; later changes are not kept."),
              text.rfind("has already been saved; later changes are not kept."))
        << text;
}

TEST_F(SettingsStore, EndingAllStoresWritesEveryFile)
{
    Settings<Resolution>::the()->set("Resolution", Resolution{1280, 1024, 8, 8, 8});
    Settings<bool>::the()->set("GFX_FULLSCREEN", true);
    Settings<float>::the()->set("SOUND_MaxMusicVolume", 0.5f);
    // int and unsigned int were never used: their stores are made and written empty.
    endAllSettingsStores();
    EXPECT_EQ(readFile(file("10Resolution")), "10Resolution Resolution 1280 1024 8 8 8\n");
    EXPECT_EQ(readFile(file("b")), "b GFX_FULLSCREEN 1\n");
    EXPECT_EQ(readFile(file("f")), "f SOUND_MaxMusicVolume 0.5\n");
    // The int file is only checked to exist; the unsigned int file must be empty.
    EXPECT_TRUE(std::filesystem::exists(file("i")));
    EXPECT_EQ(readFile(file("j")), "");
    for (auto ended : {Settings<Resolution>::the()->hasEnded(), Settings<bool>::the()->hasEnded(),
                       Settings<int>::the()->hasEnded(), Settings<unsigned int>::the()->hasEnded(),
                       Settings<float>::the()->hasEnded()})
        EXPECT_TRUE(ended);
}

TEST_F(SettingsStore, RecordsOfAnEndedStoreNoLongerListen)
{
    auto store = Settings<float>::the();
    auto record = store->getSetting("StoreTest.Held");
    auto attribute = record->attribute;
    const auto bindings = attribute->changed.size();
    // Drops the test's own reference so that ending the store can free the record, leaving one
    // binding fewer.
    record.reset();
    Settings<float>::end(); // drops the store's records: they unbind
    EXPECT_EQ(attribute->changed.size(), bindings - 1);
    // The attribute outlives the store because the test still holds it.
    attribute->set(1.0f); // reaches no freed record
}
