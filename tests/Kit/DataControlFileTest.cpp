/*
 * Tests DataControlFile loading and reloading with a small subclass that reads the first line of a
 * text file from the test folder. They also test DataControlFileFactory's choice of creator by
 * file extension. create loads a fresh object or gives null. update reloads into the object
 * already handed out when the file's modification time has changed. A failed reload does not
 * record the new time, so it is tried again on the next update.
 */
#include "KitTestSupport.h"

#include "Kit/OpenGL/DataControlFile.h"
#include "Kit/OpenGL/DataControlFileFactory.h"
#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"
#include "Kit/Utils/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kit::OpenGL;

namespace {

// Data read from a text file: its text; "broken" files fail to load.
struct Text {
    std::string text;
};

class TextControlFile : public DataControlFile<Text>
{
public:
    explicit TextControlFile(const std::string& name) : DataControlFile(name, KitTest::folder()) {}

    static std::shared_ptr<TextControlFile> creator(const std::string& name)
    {
        return std::make_shared<TextControlFile>(name);
    }

    // Writes into the existing Text object, which is why a reload is seen through every holder of
    // the pointer; a missing or empty file, or the line "broken", returns false and leaves the
    // data unchanged.
    bool load(std::shared_ptr<Text>& data) const override
    {
        std::ifstream in(mFullFilePath);
        std::string text;
        if (!in || !std::getline(in, text) || text == "broken")
            return false;
        data->text = text;
        return true;
    }
};

} // namespace

TEST(DataControlFile, ReloadsInPlaceAndRetriesAFailedReload)
{
    const std::string path = KitTest::folder() + "note.txt";
    KitTest::writeFile(path, "first");
    // Times are set explicitly so changes are detected by modification time, however fast the file
    // is rewritten.
    KitTest::setModificationTime(path, 1000);
    TextControlFile control("note.txt");
    EXPECT_EQ(control.getModificationTime(), 0);
    auto data = control.create();
    ASSERT_TRUE(data);
    const Text* held = data.get();
    EXPECT_EQ(data->text, "first");
    EXPECT_FALSE(control.update(data)) << "unchanged file";

    KitTest::writeFile(path, "broken");
    KitTest::setModificationTime(path, 2000);
    EXPECT_FALSE(control.update(data));
    EXPECT_EQ(data->text, "first") << "a failed reload keeps the old content";

    KitTest::writeFile(path, "second");
    // The time stays 2000, yet the update reloads, because the failed attempt did not record it.
    KitTest::setModificationTime(path, 2000);
    EXPECT_TRUE(control.update(data)) << "the failed reload is tried again";
    EXPECT_EQ(data.get(), held) << "reload happens in place";
    EXPECT_EQ(held->text, "second");
    EXPECT_FALSE(control.update(data));
}

TEST(DataControlFile, FailedCreateGivesNull)
{
    KitTest::writeFile(KitTest::folder() + "bad.txt", "broken");
    EXPECT_FALSE(TextControlFile("bad.txt").create());
    EXPECT_FALSE(TextControlFile("absent.txt").create());
}

TEST(DataControlFileFactory, ChoosesTheLoaderByExtensionAndLogsRegistrations)
{
    using Factory = DataControlFileFactory<std::shared_ptr<TextControlFile>>;
    auto factory = Factory::the();
    KitTest::CapturedStdout log;
    // Unmutes log channels so the debug registration lines reach the captured stdout; ids count up
    // from 0 in registration order.
    Kit::Utils::muteChannels(false);
    factory->registerType("txt", &TextControlFile::creator);
    factory->registerType("note", &TextControlFile::creator);
    EXPECT_EQ(log.text(), "Debug:   DataControlFileFactory register type: txt with id 0\n"
                          "Debug:   DataControlFileFactory register type: note with id 1\n");
    EXPECT_TRUE(factory->supportsExtension("txt"));
    // Extensions are matched case-sensitively.
    EXPECT_FALSE(factory->supportsExtension("TXT"));

    // Only the extension after the file's last dot counts, not the dot in the directory name.
    auto control = factory->createController("dir.d/readme.txt");
    ASSERT_TRUE(control);
    EXPECT_EQ(control->getResourceName(), "dir.d/readme.txt");
    EXPECT_FALSE(factory->createController("readme.md"));
    EXPECT_FALSE(factory->createController("readme"));

    auto geometry = GeometryDataControlFileFactory::the();
    geometry->registerType("obj", &GeometryDataControlFileOBJ::creator);
    auto obj = geometry->createController("ship.obj");
    ASSERT_TRUE(obj);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeometryDataControlFileOBJ>(obj));
    // The geometry factory's controllers resolve names under the Geometry folder.
    EXPECT_EQ(obj->getFullFilePath(), "Geometry/ship.obj");
}
