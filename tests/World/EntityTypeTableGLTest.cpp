// The 29 entity types loaded from a copy of the assembled data folder, with a
// current OpenGL context: models, textures, tangent files and decals.
#include "GLTestEnvironment.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/NameManager.h"
#include "Settings/Settings.h"
#include "Settings/SettingsTable.h"
#include "World/EntityTypeTable.h"
#include "World/WorldScene.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Registry = Kit::Resource::NameManager<EntityType>;

namespace {

// SetUp deletes these from the copied folder, so each test starts without them. The first test
// checks that loading writes each one again.
const char* const kTangentFiles[] = {
    "RocketTangents.atb",       "Asteroid5LowTangents.atb",  "Asteroid5MediumTangents.atb",
    "Asteroid5HighTangents.atb", "Asteroid6LowTangents.atb", "Asteroid6MediumTangents.atb",
    "Asteroid6HighTangents.atb", "StargateLowTangents.atb",  "StargateMediumTangents.atb",
};

// Sends std::cout into a string buffer while it lives and restores the previous buffer when
// destroyed. mBuffer is declared before mOld, so it is built before mOld's initializer takes its
// buffer.
class LogCapture
{
public:
    LogCapture() : mOld(std::cout.rdbuf(mBuffer.rdbuf())) {}
    ~LogCapture() { std::cout.rdbuf(mOld); }
    std::string text() const { return mBuffer.str(); }

private:
    std::ostringstream mBuffer;
    std::streambuf* mOld;
};

void writeText(const fs::path& path, const std::string& text)
{
    // Binary mode and truncation write the text byte for byte over any earlier content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Fills in what the data folder does not hold yet with small files of our own,
// so the test sees every file of the table load.
void addStandIns()
{
    // Gathers every texture name the table rows and decals use, plus AsteroidDiffuse.png, which is
    // not taken from the rows.
    std::set<std::string> textures = {"AsteroidDiffuse.png"};
    for (const EntityTypeTable::Row& row : EntityTypeTable::rows()) {
        textures.insert(row.diffuseTexture);
        if (!row.normalTexture.empty())
            textures.insert(row.normalTexture);
    }
    for (const EntityTypeTable::Decal& decal : EntityTypeTable::decals())
        textures.insert(decal.texture);
    fs::create_directories("Texture");
    for (const std::string& name : textures) {
        // A texture already in the copied folder is kept, so only absent names get a new file.
        if (fs::exists("Texture/" + name))
            continue;
        // Each new texture is a 4 by 4 RGBA image of one colour, saved as PNG under its table
        // name.
        QImage image(4, 4, QImage::Format_RGBA8888);
        image.fill(QColor(200, 100, 50, 255));
        image.save(QString::fromStdString("Texture/" + name), "PNG");
    }
    fs::create_directories("Shader");
    // The vertex shader feeds all four inputs into its output, so each stays active; the first
    // test relies on aTangent having a location.
    if (!fs::exists("Shader/BasicInformation.vsh"))
        writeText("Shader/BasicInformation.vsh",
                  "#version 150\nin vec3 aPosition;\nin vec3 aNormal;\nin vec2 aTexCoord;\nin vec3 aTangent;\n"
                  "out vec3 vColor;\n"
                  "void main() { vColor = aNormal + aTangent + vec3(aTexCoord, 0.0); "
                  "gl_Position = vec4(aPosition, 1.0); }\n");
    // The fragment shader only declares lighting(); Lighting.fsh below defines it.
    if (!fs::exists("Shader/BasicInformationColored.fsh"))
        writeText("Shader/BasicInformationColored.fsh",
                  "#version 150\nin vec3 vColor;\nout vec4 fColor;\nvec3 lighting(vec3 c);\n"
                  "void main() { fColor = vec4(lighting(vColor), 1.0); }\n");
    if (!fs::exists("Shader/Lighting.fsh"))
        writeText("Shader/Lighting.fsh", "#version 150\nvec3 lighting(vec3 c) { return c * 0.5; }\n");
}

// Every entry below the folder with its size and time of last change: what a
// write into it would change.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> entries;
    // Walks the folder recursively, adding the size of each regular file and the last write time
    // of every entry.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file())
            line += " " + std::to_string(entry.file_size()) + " bytes";
        line += " changed " + std::to_string(entry.last_write_time().time_since_epoch().count());
        entries.push_back(line);
    }
    // Sorting removes any dependence on the order in which the directory iterator yields entries.
    std::sort(entries.begin(), entries.end());
    return entries;
}

GLint attributeLocation(const Kit::OpenGL::VertexArrayObject& vao, const std::string& name)
{
    // Matches the name through each VAO attribute's array buffer and attribute index.
    for (const auto& attribute : vao.getAttributes())
        if (attribute.arrayBuffer->getAttributes()[attribute.attributeIndex].name == name)
            return attribute.location;
    // -2 is returned when no attribute has that name; any negative result fails the test's check
    // for a location of 0 or more.
    return -2;
}

} // namespace

class EntityTypeTableGL : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Kit is initialised once for the whole suite before any test, and the settings table is
        // registered so the anisotropy setting exists when decals load.
        ASSERT_TRUE(Kit::init());
        registerSettingsTable(); // GFX_Anisotropy 16
    }

    void SetUp() override
    {
        // The working folder is saved so TearDown can return to it.
        mPrevious = fs::current_path();
        const fs::path source = TORUNA_TEST_DATA_DIR;
        ASSERT_TRUE(fs::exists(source / "Geometry")) << "the assembled data folder has no models";
        // Everything under $HOME/data is deleted and replaced by a fresh recursive copy of the
        // data folder, so each test starts from the same files.
        mFolder = fs::path(std::getenv("HOME")) / "data";
        fs::remove_all(mFolder);
        fs::copy(source, mFolder, fs::copy_options::recursive);
        // Entering the copy makes the relative Geometry, Texture and Shader paths used here
        // resolve inside it.
        fs::current_path(mFolder);
        for (const char* name : kTangentFiles)
            fs::remove(fs::path("Geometry") / name);
        addStandIns();
    }
    // Only the working folder is restored; the copy stays until the next SetUp deletes it.
    void TearDown() override { fs::current_path(mPrevious); }

    static EntityType& type(const char* name)
    {
        // Looks the type up in the name registry and records a failure when it is absent.
        auto found = Registry::the()->query(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }

    fs::path mPrevious;
    fs::path mFolder;
};

TEST_F(EntityTypeTableGL, LoadsAndRegistersEveryTypeAndWritesTheTangentFiles)
{
    // The assembled folder may hold tangent files of a game started in it; the
    // loading here must add or change nothing there.
    const std::vector<std::string> assembled = listing(TORUNA_TEST_DATA_DIR);
    // Loading runs with the working folder inside the copy. Comparing the listings before and
    // after shows that no entry of the source folder changed in presence, size or time.
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors());
    EXPECT_EQ(listing(TORUNA_TEST_DATA_DIR), assembled) << "the loading wrote into the assembled data folder";

    for (const EntityTypeTable::Row& row : EntityTypeTable::rows()) {
        EntityType& t = type(row.name.c_str());
        EXPECT_EQ(t.getColor(), row.colorCode) << row.name;
        EXPECT_EQ(t.collisionRadius, row.collisionRadius) << row.name;
        EXPECT_EQ(t.materialType, row.materialType) << row.name;
        EXPECT_EQ(t.modelMatrix, row.modelMatrix) << row.name;
        EXPECT_EQ(t.color, EntityTypeTable::colorOf(row, WorldScene::standardLaneColors())) << row.name;
        // Rows built with three models fill slots 0 to 2 and every other row only slot 0; the loop
        // also checks that the unused slots stay null.
        const int models = row.build == EntityTypeTable::Build::ThreeModels ? 3 : 1;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(t.models[slot] != nullptr, slot < models) << row.name << " slot " << slot;
        EXPECT_NE(t.diffuseTexture, nullptr) << row.name;
        // A normal texture exists exactly when the row names one.
        EXPECT_EQ(t.normalTexture != nullptr, !row.normalTexture.empty()) << row.name;
        if (row.withTangents) {
            for (int slot = 0; slot < models; ++slot) {
                ASSERT_TRUE(t.models[slot]);
                // Each tangent model must carry an active aTangent attribute and a non-zero
                // element count.
                EXPECT_GE(attributeLocation(*t.models[slot], "aTangent"), 0) << row.name << " slot " << slot;
                EXPECT_GT(t.models[slot]->getElements(), 0) << row.name;
            }
        }
    }

    // Each tangent file deleted in SetUp exists again after loading.
    for (const char* name : kTangentFiles)
        EXPECT_TRUE(fs::exists(fs::path("Geometry") / name)) << name;

    // Shared plain models, separate tangent models over shared buffers.
    EXPECT_EQ(type("ItemRed").models[0], type("ItemPurple").models[0]);
    EXPECT_EQ(type("Level").models[0], type("Wormhole").models[0]);
    EXPECT_EQ(type("ItemRed").diffuseTexture, type("ItemBlue").diffuseTexture);
    const EntityType& gate = type("BackgroundStargate");
    // The stargate's two slots are different VAOs built over the same array buffers.
    EXPECT_NE(gate.models[1], gate.models[2]);
    EXPECT_EQ(gate.models[1]->getArrayBuffers(), gate.models[2]->getArrayBuffers());
    // ItemRocket and Rocket get separate models.
    EXPECT_NE(type("ItemRocket").models[0], type("Rocket").models[0]);

    // Decals, with the anisotropy of the setting.
    for (const char* name : {"Blocker", "DecalSpeedDown", "DecalSpeedUp"}) {
        EXPECT_TRUE(type(name).hasDecal) << name;
        ASSERT_NE(type(name).decalTexture, nullptr) << name;
        // The readback is skipped where the driver lacks the extension. Where anisotropic
        // filtering is usable, the expected value is the setting capped at the driver's maximum;
        // otherwise it is 1.
        if (GLEW_EXT_texture_filter_anisotropic) {
            GLfloat anisotropy = 0.0f;
            glBindTexture(GL_TEXTURE_2D, type(name).decalTexture->getObjectName());
            glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            GLfloat maximum = 0.0f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
            const float expected = Kit::OpenGL::anisotropicFilteringUsable() ? std::min(16.0f, maximum) : 1.0f;
            EXPECT_EQ(anisotropy, expected) << name;
        }
    }
    // No GL call so far may have left an error.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The largest distance of a high-detail vertex from the model origin, measured once.
    EntityType& asteroid = type("BackgroundAsteroid1");
    // getVisibilityRadius stores its result in visibilityRadius, and BackgroundAsteroid4 is
    // expected to report the same value.
    const float radius = asteroid.getVisibilityRadius();
    EXPECT_GT(radius, 0.0f);
    EXPECT_EQ(asteroid.visibilityRadius, radius);
    EXPECT_EQ(type("BackgroundAsteroid4").getVisibilityRadius(), radius);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The free asteroid's own type.
    auto rock = EntityTypeTable::createFreeAsteroidType();
    ASSERT_TRUE(rock);
    EXPECT_NE(rock->models[0], nullptr);
    EXPECT_NE(rock->diffuseTexture, nullptr);
    EXPECT_EQ(rock->getColor(), -1);
    EXPECT_EQ(Registry::the()->query("Asteroid_worst.obj"), nullptr);
}

TEST_F(EntityTypeTableGL, MissingFilesLeaveEmptySlotsAndNameTheFile)
{
    // Anisotropy is set to 0 before loading, and three files are removed from the copy to see how
    // loading carries on.
    Settings<unsigned int>::the()->set("GFX_Anisotropy", 0u);
    fs::remove("Geometry/Rocket.obj");
    fs::remove("Texture/ship.png");
    fs::remove("Geometry/StargateLow.obj");
    LogCapture log;
    // LogCapture collects what the loading prints to std::cout, and the names of the removed files
    // must appear in it.
    EntityTypeTable::createEntityTypes(WorldScene::standardLaneColors());
    const std::string text = log.text();

    EXPECT_NE(text.find("Rocket.obj"), std::string::npos) << text;
    EXPECT_NE(text.find("ship.png"), std::string::npos) << text;
    // Without Rocket.obj, slot 0 is empty for both Rocket and AsteroidDestroyer. Without ship.png,
    // Ship keeps its model and loses only the texture.
    EXPECT_EQ(type("Rocket").models[0], nullptr);
    EXPECT_EQ(type("AsteroidDestroyer").models[0], nullptr);
    EXPECT_EQ(type("Ship").diffuseTexture, nullptr);
    EXPECT_NE(type("Ship").models[0], nullptr);
    // Removing StargateLow.obj empties the stargate's slot 0 but leaves slot 1 filled.
    EXPECT_EQ(type("BackgroundStargate").models[0], nullptr);
    EXPECT_NE(type("BackgroundStargate").models[1], nullptr);
    // No tangent file is made up for a model that is not there.
    EXPECT_FALSE(fs::exists("Geometry/RocketTangents.atb"));
    EXPECT_FALSE(fs::exists("Geometry/StargateLowTangents.atb"));
    EXPECT_TRUE(fs::exists("Geometry/StargateMediumTangents.atb"));
    // Without anisotropy the decals keep plain filtering.
    GLfloat anisotropy = 0.0f;
    glBindTexture(GL_TEXTURE_2D, type("Blocker").decalTexture->getObjectName());
    // Without the extension the value stays 0, which also passes.
    if (GLEW_EXT_texture_filter_anisotropic)
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_LE(anisotropy, 1.0f);
}
