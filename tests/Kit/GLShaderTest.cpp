/*
 * Exercises shader programs built from stage files that the fixture writes into Shader/. A
 * ShaderProgramControlFiles names either a base name or a list of files, and create() or the
 * MultiFileManager cache turns it into a ShaderProgram. ShaderProgramObjectControl wraps a program
 * with named, shared uniform values and textures, which the ShaderProgramObject uploads when used.
 * LocationMappings tables fix attribute and fragment output locations. Each check either draws a
 * fullscreen pass into a small render target and reads pixels back, or inspects the log through
 * LogCapture.
 */
#include "KitGLFixture.h"

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/Uniform1fv.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Kit/Resource/MultiFileManager.h"

#include <sstream>

using namespace Kit::OpenGL;
using namespace KitTest;
using TestSupport::near;
using TestSupport::readPixel;
using ShaderPrograms = Kit::Resource::MultiFileManager<ShaderProgram>;

namespace {

class KitShader : public KitGL
{
};

// A vertex, a geometry and a fragment stage; the colour only arrives through
// the geometry stage, so the program draws green only with all three linked.
void writeThreeStages(const std::string& base, const std::string& vertexEnding, const std::string& geometryEnding,
                      const std::string& fragmentEnding)
{
    KitGL::writeFile("Shader/" + base + "." + vertexEnding, kFullscreenVertexShader);
    KitGL::writeFile("Shader/" + base + "." + geometryEnding,
                     "#version 150\n"
                     "layout(triangles) in;\n"
                     "layout(triangle_strip, max_vertices = 3) out;\n"
                     "out vec4 gColor;\n"
                     "void main() {\n"
                     "  for (int i = 0; i < 3; ++i) {\n"
                     "    gl_Position = gl_in[i].gl_Position; gColor = vec4(0.0, 1.0, 0.0, 1.0); EmitVertex();\n"
                     "  }\n"
                     "  EndPrimitive();\n"
                     "}\n");
    KitGL::writeFile("Shader/" + base + "." + fragmentEnding, "#version 150\n"
                                                              "in vec4 gColor;\n"
                                                              "out vec4 oColor;\n"
                                                              "void main() { oColor = gColor; }\n");
}

glm::u8vec4 drawWith(const ShaderProgram& program)
{
    // A fresh 4 x 4 target is cleared to opaque black, so a program that draws nothing reads back
    // black rather than an earlier frame; pixel (2, 2) lies inside the fullscreen draw.
    TestSupport::RenderTarget target(4, 4);
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.use();
    KitGL::drawFullscreen();
    return readPixel(2, 2);
}

} // namespace

TEST_F(KitShader, ProgramsFromABaseNameOrAFileListTakeTheStageFromTheEnding)
{
    writeThreeStages("Green", "vsh", "gsh", "fsh");
    writeThreeStages("Green2", "vert", "geo", "frag");
    // Both sets of endings are tried, once by base name and once as an explicit file list, and the
    // last list starts with the fragment file, so each stage must be taken from its file's ending
    // and not from its place in the list.
    for (ShaderProgramControlFiles control :
         {ShaderProgramControlFiles("Green"), ShaderProgramControlFiles("Green2"),
          ShaderProgramControlFiles("Green.vsh").andFile("Green.gsh").andFile("Green.fsh"),
          ShaderProgramControlFiles("Green2.frag").andFile("Green2.vert").andFile("Green2.geo")}) {
        SCOPED_TRACE(control.getResourceName());
        std::shared_ptr<ShaderProgram> program = control.create();
        ASSERT_TRUE(program);
        // One shader per stage; a program linked without the geometry stage would also fail the
        // colour check, because only that stage writes gColor.
        EXPECT_EQ(program->getShaders().size(), 3u);
        EXPECT_TRUE(near(drawWith(*program), {0, 255, 0, 255}));
    }
}

TEST_F(KitShader, TheManagerCachesAProgramByItsFileList)
{
    writeThreeStages("Cached", "vsh", "gsh", "fsh");
    auto manager = ShaderPrograms::the();
    std::shared_ptr<ShaderProgram> byBase = manager->get(ShaderProgramControlFiles("Cached"));
    std::shared_ptr<ShaderProgram> byList =
        manager->get(ShaderProgramControlFiles("Cached.vsh").andFile("Cached.gsh").andFile("Cached.fsh"));
    ASSERT_TRUE(byBase);
    ASSERT_TRUE(byList);
    // Asking again with an equal description must return the very same cached pointer, for the
    // base name and for the list alike.
    EXPECT_EQ(manager->get(ShaderProgramControlFiles("Cached")), byBase);
    EXPECT_EQ(manager->get(ShaderProgramControlFiles("Cached.vsh").andFile("Cached.gsh").andFile("Cached.fsh")),
              byList);
    // The two descriptions name the same three files yet yield two different programs, so the
    // cache key is the description and not the set of files behind it.
    EXPECT_NE(byBase, byList);
}

TEST_F(KitShader, BrokenOrMissingShadersGiveANullProgramAndNameTheFile)
{
    writeFile("Shader/Broken.vsh", kFullscreenVertexShader);
    writeFile("Shader/Broken.fsh", "#version 150\nout vec4 oColor;\nvoid main() { oColor = undefinedThing; }\n");
    writeFile("Shader/OnlyVertex.vsh", kFullscreenVertexShader);
    writeFile("Shader/OnlyFragment.fsh", "#version 150\nout vec4 oColor;\nvoid main() { oColor = vec4(1.0); }\n");
    writeFile("Shader/Unlinkable.vsh", kFullscreenVertexShader);
    writeFile("Shader/Unlinkable.fsh", "#version 150\nvec4 helper();\nout vec4 oColor;\n"
                                       "void main() { oColor = helper(); }\n");
    // Pairs a program description with the log line its failure must produce.
    struct Case {
        ShaderProgramControlFiles control;
        const char* line;
    };
    // The cases cover a fragment stage that does not compile, a base with no files at all, a list
    // naming a file that cannot be opened, a program that compiles but does not link (helper is
    // declared and never defined), a base with only one stage present (the other file is named as
    // missing), and a single explicit file (only the missing ending is named).
    for (const Case& c : {Case{ShaderProgramControlFiles("Broken"), "Shader Shader/Broken.fsh does not compile"},
                          Case{ShaderProgramControlFiles("Nothing"), "Shader program Nothing: no shader files found"},
                          Case{ShaderProgramControlFiles("Gone.vsh").andFile("Broken.fsh"),
                               "Shader file Shader/Gone.vsh could not be opened"},
                          Case{ShaderProgramControlFiles("Unlinkable"), "Shader program Unlinkable does not link"},
                          Case{ShaderProgramControlFiles("OnlyVertex"),
                               "Shader program OnlyVertex: Shader/OnlyVertex.fsh is missing"},
                          Case{ShaderProgramControlFiles("OnlyFragment"),
                               "Shader program OnlyFragment: Shader/OnlyFragment.vsh is missing"},
                          Case{ShaderProgramControlFiles("OnlyVertex.vsh"),
                               "Shader program OnlyVertex.vsh: a .fsh file is missing"}}) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        // Each failure comes back from the manager as a null pointer, and the manager adds its own
        // "could not be loaded" line carrying the resource name.
        EXPECT_FALSE(ShaderPrograms::the()->get(c.control));
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_TRUE(log.contains("Resource could not be loaded: " + c.control.getResourceName())) << log.text();
        // The compiler's and the linker's messages as they come: no line without text.
        std::istringstream lines(log.text());
        // Every log line must have non-blank text after its first colon. For a line with no colon,
        // npos plus one wraps to 0 and the whole line is checked; an empty line fails either way.
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(line.find_first_not_of(' ', line.find(':') + 1), std::string::npos)
                << "an empty line in:\n" << log.text();
    }
}

// A stage file that several programs share (as the lighting code is shared):
// missing or broken, it is named once, while every program still says that it
// could not be built; mended, it builds, and broken again it is named anew.
TEST_F(KitShader, AFileSharedByProgramsIsReportedOnceWhileItStaysTheSame)
{
    const std::string broken = "#version 150\nout vec4 oColor;\nvoid main() { oColor = nothing; }\n";
    for (const char* vsh : {"First.vsh", "Second.vsh", "Third.vsh", "Fourth.vsh"})
        writeFile(std::string("Shader/") + vsh, kFullscreenVertexShader);
    writeFile("Shader/Shared.fsh", broken);
    // Counts occurrences of part in the log, restarting one character past each hit, so
    // overlapping matches are counted too.
    const auto count = [](const LogCapture& log, const std::string& part) {
        int n = 0;
        for (auto at = log.text().find(part); at != std::string::npos; at = log.text().find(part, at + 1))
            ++n;
        return n;
    };
    // Each build pairs one vertex file with one fragment file, so First and Second with Missing
    // and with Shared make four different descriptions and four separate cache entries.
    const auto build = [](const char* vsh, const char* fsh) {
        return ShaderPrograms::the()->get(ShaderProgramControlFiles(vsh).andFile(fsh));
    };
    {
        LogCapture log;
        // Four failing builds give one report of the missing file and one of the broken one, but
        // one "could not be loaded" line per build, 4 in all.
        for (const char* vsh : {"First.vsh", "Second.vsh"}) {
            EXPECT_FALSE(build(vsh, "Missing.fsh"));
            EXPECT_FALSE(build(vsh, "Shared.fsh"));
        }
        EXPECT_EQ(count(log, "Shader file Shader/Missing.fsh could not be opened"), 1) << log.text();
        EXPECT_EQ(count(log, "Shader Shader/Shared.fsh does not compile"), 1) << log.text();
        EXPECT_EQ(count(log, "Resource could not be loaded"), 4) << log.text();
    }
    // Mended, the shared file compiles and Third builds. Writing the broken text back makes the
    // next build report the file again, so a report belongs to the file's current contents and is
    // not made once for good.
    writeFile("Shader/Shared.fsh", "#version 150\nout vec4 oColor;\nvoid main() { oColor = vec4(1.0); }\n");
    EXPECT_TRUE(build("Third.vsh", "Shared.fsh"));
    writeFile("Shader/Shared.fsh", broken);
    LogCapture log;
    EXPECT_FALSE(build("Fourth.vsh", "Shared.fsh"));
    EXPECT_EQ(count(log, "Shader Shader/Shared.fsh does not compile"), 1) << log.text();
}

TEST_F(KitShader, ProgramObjectsUploadSharedValuesAndTexturesByName)
{
    writeFile("Shader/Tint.vsh", kFullscreenVertexShader);
    writeFile("Shader/Tint.fsh", "#version 150\n"
                                 "uniform vec4 uColor;\n"
                                 "uniform float uScale;\n"
                                 "out vec4 oColor;\n"
                                 "void main() { oColor = uColor * uScale; }\n");
    writeFile("Shader/Two.vsh", kFullscreenVertexShader);
    writeFile("Shader/Two.fsh", "#version 150\n"
                                "uniform vec4 uColor;\n"
                                "uniform float uWeights[20];\n"
                                "uniform sampler2D uFirst;\n"
                                "uniform sampler2D uSecond;\n"
                                "out vec4 oColor;\n"
                                "void main() {\n"
                                "  oColor = vec4(texelFetch(uFirst, ivec2(0), 0).r, texelFetch(uSecond, ivec2(0), 0).g,\n"
                                "                uColor.b, uWeights[19]);\n"
                                "}\n");
    auto color = std::make_shared<Uniform4f>();
    auto half = std::make_shared<Uniform1f>(0.5f);
    auto unused = std::make_shared<UniformMatrix4f>();
    auto weights = std::make_shared<Uniform1fv>();
    // Default values: a Uniform1fv holds 20 entries, matching uWeights[20]; a UniformMatrix4f
    // starts as identity and a Uniform4f as zero.
    EXPECT_EQ(weights->size(), 20u);
    // Only the last weight is set, and it alone reaches the output, as alpha.
    weights->setValue(19, 1.0f);
    EXPECT_EQ(unused->getValue(), glm::mat4(1.0f));
    EXPECT_EQ(color->getValue(), glm::vec4(0.0f));

    // A 1 x 2 float texture whose two texels are both (red, green, 0, 1), so texelFetch at (0, 0)
    // yields the chosen red and green.
    auto makeTexture = [](float red, float green) {
        auto texture = TextureControl().size(1, 2).internalFormat(GL_RGBA32F).type(GL_FLOAT).create();
        const float texels[] = {red, green, 0, 1, red, green, 0, 1};
        texture->setImageData(texels);
        return texture;
    };
    auto first = std::make_shared<UniformTexture>(makeTexture(1.0f, 0.0f));
    auto second = std::make_shared<UniformTexture>(makeTexture(0.0f, 1.0f));

    // uNotInTheProgram has no location in Tint; create() still succeeds, as the later draws with
    // tint show.
    std::shared_ptr<ShaderProgramObject> tint =
        ShaderProgramObjectControl(ShaderPrograms::the()->get(ShaderProgramControlFiles("Tint")))
            .uniform("uColor", color)
            .uniform("uScale", half)
            .uniform("uNotInTheProgram", unused)
            .create();
    // color is shared by tint and two, so one setValue changes what each of them uploads.
    std::shared_ptr<ShaderProgramObject> two =
        ShaderProgramObjectControl(ShaderPrograms::the()->get(ShaderProgramControlFiles("Two")))
            .uniform("uColor", color)
            .uniform("uWeights", weights)
            .uniformTexture("uFirst", first)
            .uniformTexture("uSecond", second)
            .create();

    TestSupport::RenderTarget target(2, 2);
    target.bind();
    color->setValue({1.0f, 0.0f, 1.0f, 1.0f});
    tint->use();
    drawFullscreen();
    // uColor * uScale = (1, 0, 1, 1) * 0.5 = (0.5, 0, 0.5, 0.5), read back as 128 with a tolerance
    // of 1 for rounding.
    EXPECT_TRUE(near(readPixel(0, 0), {128, 0, 128, 128}, 1));
    two->use();
    drawFullscreen();
    // Red comes from uFirst (1), green from uSecond (1), blue from uColor (1) and alpha from
    // uWeights[19] (1), hence white.
    EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 255, 255}));

    // One change of a shared value reaches every program at its next use.
    color->setValue({0.0f, 1.0f, 0.0f, 1.0f});
    half->setValue(1.0f);
    tint->use();
    drawFullscreen();
    // With uScale now 1, tint draws the new colour (0, 1, 0, 1) unscaled, which is pure green.
    EXPECT_TRUE(near(readPixel(0, 0), {0, 255, 0, 255}));
    two->use();
    drawFullscreen();
    // For two only blue follows uColor and drops to 0, while the textures and the weight keep red,
    // green and alpha at 255.
    EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 0, 255}));

    // The i-th texture sits on unit i, and unit 0 is active afterwards.
    GLint bound = 0;
    GLint active = 0;
    // two was the last object used, so unit 1 still holds the texture bound for its second
    // sampler.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), second->getValue()->getObjectName());
    two->use();
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    // updateUniforms uploads into the current program without switching.
    color->setValue({0.0f, 0.0f, 1.0f, 1.0f});
    // The program is made current directly, bypassing the object's use(). The white result after
    // blue is set back to 1 shows the new colour was uploaded by updateUniforms alone.
    two->getShaderProgram()->use();
    two->updateUniforms();
    drawFullscreen();
    EXPECT_TRUE(near(readPixel(0, 0), {255, 255, 255, 255}));
}

TEST_F(KitShader, OnlyChangedValuesAreUploadedYetEveryUseDrawsItsOwnValues)
{
    writeFile("Shader/Scale.vsh", kFullscreenVertexShader);
    writeFile("Shader/Scale.fsh", "#version 150\n"
                                  "uniform vec4 uColor;\n"
                                  "uniform float uScale;\n"
                                  "out vec4 oColor;\n"
                                  "void main() { oColor = uColor * uScale; }\n");
    std::shared_ptr<ShaderProgram> program = ShaderPrograms::the()->get(ShaderProgramControlFiles("Scale"));
    ASSERT_TRUE(program);
    auto color = std::make_shared<Uniform4f>(glm::vec4(1.0f));
    auto half = std::make_shared<Uniform1f>(0.5f);
    auto whole = std::make_shared<Uniform1f>(1.0f);
    // Two objects on one program with their own value of the same name.
    auto dim = ShaderProgramObjectControl(program).uniform("uColor", color).uniform("uScale", half).create();
    auto bright = ShaderProgramObjectControl(program).uniform("uColor", color).uniform("uScale", whole).create();

    TestSupport::RenderTarget target(2, 2);
    target.bind();
    // Draws one object into the bound 2 x 2 target and returns the lower left pixel.
    const auto draw = [&](const ShaderProgramObject& object) {
        object.use();
        drawFullscreen();
        return readPixel(0, 0);
    };
    const glm::u8vec4 grey{128, 128, 128, 128};
    const glm::u8vec4 white{255, 255, 255, 255};
    // dim gives (1, 1, 1, 1) * 0.5, about 128 grey, and bright gives white. Drawing dim again
    // after bright must send 0.5 again, because bright left 1.0 in the program both objects share.
    EXPECT_TRUE(near(draw(*dim), grey, 1));
    EXPECT_TRUE(near(draw(*bright), white, 1));
    EXPECT_TRUE(near(draw(*dim), grey, 1)) << "the other object's value is replaced";

    // An unchanged value is not uploaded again: a value written behind the
    // objects' back stays until the shared value changes.
    const GLint scale = program->getUniformLocation("uScale");
    ASSERT_GE(scale, 0);
    // Writes 0 straight into the program's uScale. dim's value has not changed since its last
    // upload, so it is not sent again and the draw comes out black.
    glUniform1f(scale, 0.0f);
    EXPECT_TRUE(near(draw(*dim), {0, 0, 0, 0}, 1));
    half->setValue(0.5f);
    EXPECT_TRUE(near(draw(*dim), {0, 0, 0, 0}, 1)) << "setting the same value is no change";
    // A real change: 1 * 0.25 = 0.25, about 64 of 255.
    half->setValue(0.25f);
    EXPECT_TRUE(near(draw(*dim), {64, 64, 64, 64}, 1));

    // A value set by name on the program is replaced at the next use; a
    // relink (all values back to zero) uploads every value again.
    program->use();
    program->setUniform("uScale", 1.0f);
    // The 1.0 written by name must not survive dim's next use: the draw still shows 0.25.
    EXPECT_TRUE(near(draw(*dim), {64, 64, 64, 64}, 1));
    ASSERT_TRUE(program->link());
    // After link() resets the program's uniforms, dim still draws 64, so all of its values are
    // uploaded again.
    EXPECT_TRUE(near(draw(*dim), {64, 64, 64, 64}, 1));
    color->setValue({0.0f, 1.0f, 0.0f, 1.0f});
    // bright has not drawn since the relink; with its colour now green and its scale at 1 it must
    // give (0, 255, 0, 255).
    EXPECT_TRUE(near(draw(*bright), {0, 255, 0, 255}, 1));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(KitShader, AttributeAndOutputLocationsAreBoundAndRelinkedOnlyOnChange)
{
    writeFile("Shader/Locations.vsh", "#version 150\n"
                                      "in vec2 aPosition;\n"
                                      "in vec4 aColor;\n"
                                      "in float aExtra;\n"
                                      "out vec4 vColor;\n"
                                      "void main() { vColor = aColor * aExtra; gl_Position = vec4(aPosition, 0, 1); }\n");
    writeFile("Shader/Locations.fsh", "#version 150\n"
                                      "in vec4 vColor;\n"
                                      "out vec4 oFirst;\n"
                                      "out vec4 oSecond;\n"
                                      "void main() { oFirst = vColor; oSecond = vColor; }\n");
    auto fixed = std::make_shared<LocationMappings>();
    fixed->setLocation("aColor", 5);
    std::shared_ptr<ShaderProgram> program =
        ShaderProgramControlFiles("Locations").attributeLocations(fixed).create();
    ASSERT_TRUE(program);
    std::shared_ptr<LocationMappings> attributes = program->getAttributeLocations();
    EXPECT_EQ(attributes->getLocation("aColor"), 5);
    // Only aColor is fixed, at 5. The rest get locations from the kit, and the returned table
    // lists all three attributes of the vertex stage.
    EXPECT_EQ(attributes->getLocation("aPosition"), 0); // the kit's convention
    EXPECT_EQ(attributes->size(), 3u);

    // Moving an attribute relinks the same program object in place.
    const GLuint name = program->getObjectName();
    // The new table names aExtra and a name the shader lacks. The program keeps its object name,
    // places aExtra at 7 and still reports aColor at 5.
    auto moved = std::make_shared<LocationMappings>();
    moved->setLocation("aExtra", 7);
    moved->setLocation("aNotThere", 9);
    EXPECT_TRUE(program->setAttributeLocations(moved));
    EXPECT_EQ(program->getObjectName(), name);
    EXPECT_EQ(program->getAttributeLocation("aExtra"), 7);
    EXPECT_EQ(program->getAttributeLocation("aColor"), 5);

    auto outputs = std::make_shared<LocationMappings>();
    // Outputs are mapped against their declaration order, and the call reports success just as the
    // attribute call does.
    outputs->setLocation("oSecond", 0);
    outputs->setLocation("oFirst", 1);
    EXPECT_TRUE(program->setFragmentDataLocations(outputs));
    EXPECT_EQ(program->getFragmentDataLocation("oSecond"), 0);
    EXPECT_EQ(program->getFragmentDataLocation("oFirst"), 1);
}

TEST_F(KitShader, ProgramsSharingATableAgreeOnEveryAttribute)
{
    writeFile("Shader/First.vsh", "#version 150\n"
                                  "in vec4 aPosition; in vec4 aVelocity; in float aLifetime; in int aRandomSeed;\n"
                                  "out vec4 vOut;\n"
                                  "void main() { vOut = aVelocity * aLifetime * float(aRandomSeed); gl_Position = aPosition; }\n");
    writeFile("Shader/First.fsh", "#version 150\nin vec4 vOut;\nout vec4 oColor;\nvoid main() { oColor = vOut; }\n");
    writeFile("Shader/Second.vsh", "#version 150\n"
                                   "in float aLifetime; in vec4 aPosition; in vec4 aExtra;\n"
                                   "out vec4 vOut;\n"
                                   "void main() { vOut = aExtra * aLifetime; gl_Position = aPosition; }\n");
    writeFile("Shader/Second.fsh", "#version 150\nin vec4 vOut;\nout vec4 oColor;\nvoid main() { oColor = vOut; }\n");

    // table starts empty and both creations fill it. First declares four attributes and Second
    // three, two of them shared (aPosition, aLifetime), so 4 + 3 - 2 = 5 names.
    auto table = std::make_shared<LocationMappings>();
    std::shared_ptr<ShaderProgram> first = ShaderProgramControlFiles("First").fillAttributeLocations(table).create();
    std::shared_ptr<ShaderProgram> second = ShaderProgramControlFiles("Second").fillAttributeLocations(table).create();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(table->size(), 5u);
    for (const auto& [name, location] : table->getMappings()) {
        SCOPED_TRACE(name);
        // An attribute a program lacks has a negative location and is skipped; every one it has
        // must sit where the shared table puts it.
        if (first->getAttributeLocation(name) >= 0) {
            EXPECT_EQ(first->getAttributeLocation(name), location);
        }
        if (second->getAttributeLocation(name) >= 0) {
            EXPECT_EQ(second->getAttributeLocation(name), location);
        }
    }
}
