// The sky loader on the game's skies: one face per update, the cube map
// installed after the sixth, requests that restart or cancel, damaged and
// missing faces, and the seams between the faces as OpenGL samples them.
#include "RendererGLFixture.h"

#include "CapturedStdout.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/TextureControlCubeMap.h"
#include "Kit/OpenGL/TextureDataControlFileJPG.h"
#include "Renderer/SkyLoader.h"
#include "Settings/Settings.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace RendererTest;
using Kit::OpenGL::Texture;
using Kit::OpenGL::TextureData;
using Kit::OpenGL::UniformTexture;
using TestSupport::CapturedStdout;

namespace {

class SkyLoaderGL : public RendererGL
{
protected:
    void SetUp() override
    {
        RendererGL::SetUp();
        Settings<int>::the()->set("GFX_TextureQuality", 0);
    }
    void TearDown() override
    {
        Kit::Base::Settings::the()->setTexturePath("Texture/");
        RendererGL::TearDown();
    }

    static std::shared_ptr<Texture> skybox() { return TextureSet::Registry::the()->query("Skybox"); }

    // Colours looked up in the cube map for the directions (level 0, linear).
    static std::vector<glm::vec4> sample(const Texture& cubeMap, const std::vector<glm::vec3>& directions,
                                         float lod = 0.0f)
    {
        static const char* const vertexShader =
            "#version 150 core\n"
            "in vec3 aDirection;\n"
            "out vec3 vDirection;\n"
            "uniform float uCount;\n"
            "void main() {\n"
            "    vDirection = aDirection;\n"
            "    gl_Position = vec4((float(gl_VertexID) + 0.5) / uCount * 2.0 - 1.0, 0.0, 0.0, 1.0);\n"
            "}\n";
        static const char* const fragmentShader =
            "#version 150 core\n"
            "in vec3 vDirection;\n"
            "uniform samplerCube uSky;\n"
            "uniform float uLod;\n"
            "out vec4 oColour;\n"
            "void main() { oColour = textureLod(uSky, vDirection, uLod); }\n";
        const int count = int(directions.size());
        TestSupport::RenderTarget target(count, 1);
        GLuint program = TestSupport::buildProgram(vertexShader, fragmentShader);
        GLuint vao = 0, buffer = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(directions.size() * sizeof(glm::vec3)), directions.data(),
                     GL_STATIC_DRAW);
        const GLint location = glGetAttribLocation(program, "aDirection");
        glEnableVertexAttribArray(GLuint(location));
        glVertexAttribPointer(GLuint(location), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glUseProgram(program);
        glUniform1f(glGetUniformLocation(program, "uCount"), float(count));
        glUniform1i(glGetUniformLocation(program, "uSky"), 0);
        glUniform1f(glGetUniformLocation(program, "uLod"), lod);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap.getObjectName());
        target.bind();
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glDrawArrays(GL_POINTS, 0, count);
        const std::vector<std::uint8_t> bytes = TestSupport::readPixels(0, 0, count, 1);
        glUseProgram(0);
        glBindVertexArray(0);
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
        applyPostChainState();
        std::vector<glm::vec4> colours;
        for (int i = 0; i < count; ++i)
            colours.emplace_back(glm::vec4(bytes[std::size_t(i) * 4], bytes[std::size_t(i) * 4 + 1],
                                           bytes[std::size_t(i) * 4 + 2], bytes[std::size_t(i) * 4 + 3]) /
                                 255.0f);
        return colours;
    }

    // The cube map unfolded as a cross (+Y on top, -X +Z +X -Z in the middle row,
    // -Y below), each face `size` pixels.
    static Picture unfold(const Texture& cubeMap, int size)
    {
        std::vector<glm::vec3> directions;
        std::vector<glm::ivec2> places;
        auto face = [&](int column, int row, auto direction) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float s = (float(x) + 0.5f) / float(size) * 2 - 1, t = (float(y) + 0.5f) / float(size) * 2 - 1;
                    directions.push_back(direction(s, t));
                    places.push_back({column * size + x, (2 - row) * size + y});
                }
        };
        // s to the right, t upwards in the picture.
        face(1, 0, [](float s, float t) { return glm::vec3(s, 1, -t); });  // +Y
        face(0, 1, [](float s, float t) { return glm::vec3(-1, t, s); });  // -X
        face(1, 1, [](float s, float t) { return glm::vec3(s, t, 1); });   // +Z
        face(2, 1, [](float s, float t) { return glm::vec3(1, t, -s); });  // +X
        face(3, 1, [](float s, float t) { return glm::vec3(-s, t, -1); }); // -Z
        face(1, 2, [](float s, float t) { return glm::vec3(s, -1, t); });  // -Y
        Picture picture{4 * size, 3 * size, std::vector<glm::vec4>(std::size_t(12 * size * size), glm::vec4(0.2f))};
        std::vector<glm::vec4> colours;
        for (std::size_t start = 0; start < directions.size(); start += 4096) {
            const std::size_t end = std::min(directions.size(), start + 4096);
            const auto part = sample(cubeMap, std::vector<glm::vec3>(directions.begin() + long(start),
                                                                     directions.begin() + long(end)));
            colours.insert(colours.end(), part.begin(), part.end());
        }
        for (std::size_t i = 0; i < places.size(); ++i)
            picture.at(places[i].x, places[i].y) = colours[i];
        return picture;
    }

    // How much the colour changes across each of the twelve cube edges, next to
    // how much it changes over the same distance inside the two faces: pairs of
    // directions just either side of the edge at 15 points along it, sampled at
    // mipmap level 2 so that single stars do not decide.
    struct Edge {
        std::string name;
        float across = 0; // mean colour step across the edge
        float inside = 0; // mean colour step over the same distance within the faces
    };
    static std::vector<Edge> edges(const Texture& cubeMap)
    {
        const float lod = 2.0f;
        const float step = 0.75f * (2.0f / 256.0f) * std::exp2(lod); // three quarters of a texel
        const char* const axes[] = {"x", "y", "z"};
        std::vector<glm::vec3> directions;
        std::vector<Edge> result;
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                const int c = 3 - a - b;
                for (float sa : {-1.0f, 1.0f})
                    for (float sb : {-1.0f, 1.0f}) {
                        result.push_back({std::string(sa > 0 ? "+" : "-") + axes[a] + "/" + (sb > 0 ? "+" : "-") +
                                          axes[b]});
                        for (int i = 0; i < 15; ++i) {
                            glm::vec3 edge(0);
                            edge[a] = sa;
                            edge[b] = sb;
                            edge[c] = -0.8f + 1.6f * float(i) / 14.0f;
                            glm::vec3 onA = edge, onB = edge, insideA = edge, insideB = edge;
                            onA[b] *= 1 - step; // on face a, just before the edge
                            onB[a] *= 1 - step; // on face b, just past it
                            insideA[b] *= 1 - 3 * step;
                            insideB[a] *= 1 - 3 * step;
                            directions.insert(directions.end(), {onA, onB, insideA, insideB});
                        }
                    }
            }
        const auto colours = sample(cubeMap, directions, lod);
        auto difference = [](glm::vec4 p, glm::vec4 q) {
            const glm::vec3 d = glm::abs(glm::vec3(p) - glm::vec3(q));
            return (d.r + d.g + d.b) / 3.0f;
        };
        for (std::size_t e = 0; e < result.size(); ++e) {
            for (std::size_t i = 0; i < 15; ++i) {
                const std::size_t at = (e * 15 + i) * 4;
                result[e].across += difference(colours[at], colours[at + 1]) / 15.0f;
                result[e].inside +=
                    (difference(colours[at], colours[at + 2]) + difference(colours[at + 1], colours[at + 3])) / 30.0f;
            }
        }
        return result;
    }

    // The edges across which the colour jumps: more than twice the change
    // inside the faces, and more than 3 levels of 255.
    static std::vector<std::string> seams(const Texture& cubeMap)
    {
        std::vector<std::string> found;
        for (const Edge& edge : edges(cubeMap))
            if (edge.across > 2 * edge.inside + 3.0f / 255.0f)
                found.push_back(edge.name + " (across " + std::to_string(int(edge.across * 255)) + ", inside " +
                                std::to_string(int(edge.inside * 255)) + ")");
        return found;
    }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(SkyLoaderGL, ReadsOneFacePerUpdateAndInstallsTheCubeMapAfterTheSixth)
{
    auto uniform = std::make_shared<UniformTexture>();
    SkyLoader loader(uniform);
    loader.changeCubemap(-1);
    EXPECT_EQ(loader.getTargetSky(), 0);
    EXPECT_EQ(loader.getFaceFile(3), "sky/low/0/negative_y.png");
    const auto before = skybox();
    for (int face = 0; face < 5; ++face) {
        loader.update();
        EXPECT_EQ(loader.getNextFace(), face + 1);
        EXPECT_EQ(skybox(), before);
        EXPECT_EQ(uniform->getValue(), nullptr);
    }
    loader.update();
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.getCurrentSky(), 0);
    const auto cubeMap = skybox();
    ASSERT_NE(cubeMap, nullptr);
    ASSERT_NE(cubeMap, before);
    EXPECT_EQ(uniform->getValue(), cubeMap);
    EXPECT_EQ(cubeMap->getTarget(), GLenum(GL_TEXTURE_CUBE_MAP));
    cubeMap->bind();
    for (int face = 0; face < 6; ++face) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 256);
        EXPECT_EQ(height, 256);
    }
    // Mipmaps down to one pixel.
    GLint smallest = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 8, GL_TEXTURE_WIDTH, &smallest);
    EXPECT_EQ(smallest, 1);
    save(unfold(*cubeMap, 96), "sky-0-low");

    // Idle: update and loadAll do nothing; asking for the sky on show does nothing.
    loader.update();
    loader.loadAll();
    loader.changeCubemap(0);
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(skybox(), cubeMap);

    // Another sky: five updates keep sky 0 everywhere, the sixth brings sky 2.
    loader.changeCubemap(2);
    for (int face = 0; face < 5; ++face)
        loader.update();
    EXPECT_EQ(skybox(), cubeMap);
    EXPECT_EQ(uniform->getValue(), cubeMap);
    EXPECT_EQ(loader.getCurrentSky(), 0);
    loader.update();
    EXPECT_EQ(loader.getCurrentSky(), 2);
    EXPECT_NE(skybox(), cubeMap);
    EXPECT_EQ(uniform->getValue(), skybox());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SkyLoaderGL, RequestsRestartCancelAndCountOnFromTheSkyOnShow)
{
    SkyLoader loader(std::make_shared<UniformTexture>());
    loader.changeCubemap(7);
    loader.loadAll();
    EXPECT_EQ(loader.getCurrentSky(), 7);
    const auto seven = skybox();

    // The next sky after 7 is 0; asking for "next" during that load still counts from 7.
    loader.changeCubemap(-1);
    EXPECT_EQ(loader.getTargetSky(), 0);
    loader.update();
    loader.changeCubemap(-1);
    EXPECT_EQ(loader.getTargetSky(), 0);
    EXPECT_EQ(loader.getNextFace(), 0) << "a new request starts at the first face";

    // Another number restarts the reading with the new target.
    loader.update();
    loader.update();
    loader.changeCubemap(3);
    EXPECT_EQ(loader.getNextFace(), 0);
    EXPECT_EQ(loader.getFaceFile(0), "sky/low/3/positive_x.png");

    // Asking for the sky on show while 3 loads: the last request wins, 3 is dropped.
    loader.update();
    loader.changeCubemap(7);
    EXPECT_FALSE(loader.isLoading());
    for (int i = 0; i < 6; ++i)
        loader.update();
    EXPECT_EQ(loader.getCurrentSky(), 7);
    EXPECT_EQ(skybox(), seven);

    // A changed quality applies from the next request on.
    Settings<int>::the()->set("GFX_TextureQuality", 1);
    EXPECT_EQ(loader.getFaceSize(), 256);
    loader.changeCubemap(4);
    EXPECT_EQ(loader.getFaceSize(), 512);
    EXPECT_EQ(loader.getFaceFile(5), "sky/medium/4/negative_z.png");
}

TEST_F(SkyLoaderGL, MissingDamagedAndWrongSizedFacesBecomeBlackWithAnErrorEach)
{
    // A sky folder of its own: good +X, +Z, -Y from sky 0; -X undecodable,
    // +Y missing, -Z only 64 pixels wide.
    const std::filesystem::path root = std::filesystem::path(std::getenv("HOME")) / "skies" / "Texture";
    const std::filesystem::path sky = root / "sky" / "low" / "5";
    std::filesystem::create_directories(sky);
    for (const char* face : {"positive_x.png", "positive_z.png", "negative_y.png"})
        std::filesystem::copy_file(std::filesystem::path("Texture/sky/low/0") / face, sky / face,
                                   std::filesystem::copy_options::overwrite_existing);
    writeFile(sky / "negative_x.png", "\x89PNG\r\n\x1a\n this is not a picture");
    QImage small(64, 64, QImage::Format_RGBA8888);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QString::fromStdString((sky / "negative_z.png").string()), "PNG"));
    Kit::Base::Settings::the()->setTexturePath(root.string() + "/");

    auto uniform = std::make_shared<UniformTexture>();
    SkyLoader loader(uniform);
    CapturedStdout out;
    loader.changeCubemap(5);
    loader.loadAll();
    EXPECT_EQ(out.count("Error:   Loading image " + (sky / "negative_x.png").string() + " has failed!"), 1)
        << out.text();
    EXPECT_EQ(out.count("Error:   Loading image " + (sky / "positive_y.png").string() + " has failed!"), 1);
    EXPECT_EQ(out.count("Error:   Size of negative z does not match the definition in the cube map!"), 1);
    EXPECT_EQ(loader.getCurrentSky(), 5);
    ASSERT_NE(uniform->getValue(), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Face centres: the read faces show their pictures, the others are black.
    const auto colours = sample(*uniform->getValue(), {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1},
                                                       {0, 0, -1}});
    const bool black[6] = {false, true, true, false, false, true};
    for (int face = 0; face < 6; ++face) {
        if (black[face])
            EXPECT_EQ(colours[std::size_t(face)], glm::vec4(0, 0, 0, 1)) << "face " << face;
        else
            EXPECT_GT(colours[std::size_t(face)].r + colours[std::size_t(face)].g + colours[std::size_t(face)].b,
                      0.02f)
                << "face " << face;
    }
    save(unfold(*uniform->getValue(), 64), "sky-damaged");
}

TEST_F(SkyLoaderGL, QualityOutsideTheOptionsIsClampedNeverAZeroFaceSize)
{
    SkyLoader loader(std::make_shared<UniformTexture>());
    Settings<int>::the()->set("GFX_TextureQuality", -4);
    CapturedStdout out;
    loader.changeCubemap(1);
    EXPECT_EQ(loader.getFaceSize(), 256);
    EXPECT_EQ(loader.getFaceFile(0), "sky/low/1/positive_x.png");
    EXPECT_EQ(out.count("Warning: SkyLoader: GFX_TextureQuality -4 is not one of 0 to 3, using 0"), 1)
        << out.text();
    loader.loadAll();
    EXPECT_EQ(loader.getCurrentSky(), 1);
    EXPECT_EQ(out.count("Error:"), 0) << out.text();
}

TEST_F(SkyLoaderGL, FacesJoinWithoutSeamsAsOpenGLSamplesThem)
{
    SkyLoader loader(std::make_shared<UniformTexture>());
    for (int skyNumber = 0; skyNumber < 8; ++skyNumber) {
        loader.changeCubemap(skyNumber);
        loader.loadAll();
        EXPECT_EQ(seams(*skybox()), std::vector<std::string>{})
            << "sky " << skyNumber;
    }

    // The check sees a face the wrong way up: sky 0 with +Y flipped top to bottom.
    std::array<std::shared_ptr<TextureData>, 6> faces;
    for (int face = 0; face < 6; ++face) {
        faces[std::size_t(face)] = std::make_shared<TextureData>();
        ASSERT_TRUE(Kit::OpenGL::TextureDataControlFileJPG(std::string("sky/low/0/") + SkyLoader::kFaceFiles[face])
                        .load(faces[std::size_t(face)]));
    }
    auto& up = faces[2]->data;
    const std::size_t row = 256 * 4;
    for (std::size_t y = 0; y < 128; ++y)
        std::swap_ranges(up.begin() + long(y * row), up.begin() + long((y + 1) * row),
                         up.begin() + long((255 - y) * row));
    Kit::OpenGL::TextureControlCubeMap control(256);
    for (int face = 0; face < 6; ++face)
        control.face(face, faces[std::size_t(face)]);
    const auto flipped = control.create();
    flipped->generateMipmaps();
    save(unfold(*flipped, 96), "sky-0-flipped-top");
    const auto broken = seams(*flipped);
    EXPECT_GE(broken.size(), 2u) << "the edges of +y";
    for (const std::string& edge : broken)
        EXPECT_NE(edge.find("+y"), std::string::npos) << edge;
}

} // namespace
