/*
 * Builds every GL resource of the game's first pass when the renderer is constructed. First the
 * framebuffers over the named pool textures, then the shader programs, then each program's outputs
 * bound to its framebuffer, then the models with the programs' attribute locations, and finally
 * the textures. Programs take the renderer's shared uniform objects, so one setValue reaches every
 * program that holds that value. A missing texture, program or model becomes null. drawWith and
 * skipOnce then skip the draw that needs it and warn once per name.
 */
#include "Renderer/RendererGame.h"

#include "Font/BaselineSpline.h"
#include "Font/Font.h"
#include "Font/FontDataControlFileFT2.h"
#include "Font/GeometryFontControlFile.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/ElementArrayBuffer.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/FrameBufferObjectControl.h"
#include "Kit/OpenGL/InitStaticFileTypes.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Scene/SceneGame.h"
#include "Settings/Settings.h"
#include "World/LoadVao.h"

#include <utility>

using namespace Kit::OpenGL;

namespace {

using Uniforms = std::vector<std::pair<std::string, std::shared_ptr<Uniform>>>;
using Samplers = std::vector<std::pair<std::string, std::shared_ptr<UniformTexture>>>;

// A program of the shader folder from its files (or one base name), with the
// lane strip's "aPosition" at location 0 when asked, and its values attached
// in order (the samplers' order gives their units). Without a linked program
// the object has none, and the draws that use it are skipped.
std::shared_ptr<ShaderProgramObject> makeProgram(const std::vector<std::string>& files, const Uniforms& uniforms,
                                                 const Samplers& samplers, bool laneAttribute = false)
{
    // The first name starts the control, and every further one joins the same program. For
    // example, basicFiles gives a vertex shader, a fragment shader and the shared Lighting.fsh.
    ShaderProgramControlFiles control(files.front());
    for (std::size_t i = 1; i < files.size(); ++i)
        control.andFile(files[i]);
    // The two programs built on Lane.vsh ask for this, so both read position from location 0.
    if (laneAttribute) {
        auto locations = std::make_shared<LocationMappings>();
        locations->setLocation("aPosition", 0);
        control.attributeLocations(locations);
    }
    // A null or unlinked result is not an error here; hasProgram rejects it at every later use.
    std::shared_ptr<ShaderProgram> program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(control);
    ShaderProgramObjectControl object(program);
    // The uniform objects are attached as shared pointers, not as values, so later changes to the
    // renderer's members are what these programs see.
    for (const auto& [name, value] : uniforms)
        object.uniform(name, value);
    for (const auto& [name, value] : samplers)
        object.uniformTexture(name, value);
    return object.create();
}

// The lookup is by name only, so the texture must be registered under that name before the
// renderer is built. A miss is logged as an error on each call and comes back null.
std::shared_ptr<Texture> poolTexture(const char* name)
{
    std::shared_ptr<Texture> texture = Kit::Resource::NameManager<Texture>::the()->query(name);
    if (!texture)
        Kit::Utils::error() << "RendererGame: the screen-sized texture \"" << name
                            << "\" does not exist; what draws into it is skipped" << std::endl;
    return texture;
}

// All three checks are needed: the object may be null, it may hold no program, or its program may
// have failed to link.
bool hasProgram(const std::shared_ptr<ShaderProgramObject>& program)
{
    return program && program->getShaderProgram() && program->getShaderProgram()->isLinked();
}

// Binds the program's fragment output names (such as fFragDataColor) to the locations of the
// framebuffer's attachments of the same names. Nothing happens when either the program or the
// framebuffer is missing.
void wireOutputs(const std::shared_ptr<ShaderProgramObject>& program, const std::shared_ptr<FrameBufferObject>& fbo)
{
    if (hasProgram(program) && fbo)
        program->getShaderProgram()->setFragmentDataLocations(fbo->getAttachmentLocations());
}

} // namespace

// The uniform objects are made here, before initialize hands them to the programs. mSkyLoader is
// declared after mUniformSamplerSky, so it receives an object that already exists.
RendererGame::RendererGame()
    : mUniformModelViewProjectionMatrix(std::make_shared<UniformMatrix4f>()),
      mUniformPreviousModelViewProjectionMatrix(std::make_shared<UniformMatrix4f>()),
      mUniformViewMatrix(std::make_shared<UniformMatrix4f>()),
      mUniformModelViewMatrix(std::make_shared<UniformMatrix4f>()),
      mUniformNormalMatrix(std::make_shared<UniformMatrix3f>()),
      mUniformInvNormalMat(std::make_shared<UniformMatrix3f>()),
      mUniformPreviousInvNormalMat(std::make_shared<UniformMatrix3f>()),
      mUniformProjectionMatrixInverse(std::make_shared<UniformMatrix4f>()),
      mUniformLightDir(std::make_shared<Uniform3f>()),
      mUniformCameraRange(std::make_shared<Uniform2f>()),
      mUniformDecalOnly(std::make_shared<Uniform1f>()),
      mUniformStartEndAlpha(std::make_shared<Uniform2f>()),
      mUniformColor(std::make_shared<Uniform4f>()),
      mUniformSpecular(std::make_shared<Uniform1f>()),
      mUniformAperture(std::make_shared<Uniform1f>()),
      mUniformFocus(std::make_shared<Uniform1f>()),
      mUniformFocalLength(std::make_shared<Uniform1f>()),
      mUniformBarFadeout(std::make_shared<Uniform1f>()),
      mUniformMaskFlag(std::make_shared<Uniform1f>()),
      mUniformRuntime(std::make_shared<Uniform1f>()),
      mUniformEntityID(std::make_shared<Uniform1f>()),
      mUniformGlow(std::make_shared<Uniform1f>()),
      mUniformTime(std::make_shared<Uniform1f>()),
      mUniformShipSpeed(std::make_shared<Uniform1f>()),
      mUniformSamplerTexture(std::make_shared<UniformTexture>()),
      mUniformSamplerNormalTexture(std::make_shared<UniformTexture>()),
      mUniformSamplerSky(std::make_shared<UniformTexture>()),
      mAnisotropySetting(Settings<unsigned int>::the()->getSetting("GFX_Anisotropy")),
      mSkyLoader(mUniformSamplerSky)
{
    // Borrows the lane program as a raw pointer. mLaneProgram owns it and is destroyed after
    // mLaneDrawer, which is declared later.
    initialize();
    if (hasProgram(mLaneProgram))
        mLaneDrawer.mShaderProgram = mLaneProgram->getShaderProgram().get();
    // The strip is built even without a lane program; its draws are then left to the lane code.
    mLaneDrawer.buildTriangleStrip(kLaneStripSamples);
    // These settings are read only after construction. mAnisotropySetting is set in the
    // initializer list instead, because initialize already reads it through anisotropy().
    mNoClipSetting = Settings<bool>::the()->getSetting("CHEATS_NOCLIP");
    mScreenWidthSetting = Settings<unsigned int>::the()->getSetting("GFX_ScreenWidth");
    mScreenHeightSetting = Settings<unsigned int>::the()->getSetting("GFX_ScreenHeight");
}

RendererGame::~RendererGame() = default;

// Does nothing; the framebuffers keep the pool textures they fetched at construction.
void RendererGame::updateTextures(std::shared_ptr<TextureSet>) {}

// A missing setting yields 0, which texture() treats as no anisotropic filtering. A setting of 8
// yields 8.0f.
float RendererGame::anisotropy() const
{
    return mAnisotropySetting ? static_cast<float>(mAnisotropySetting->attribute->value) : 0.0f;
}

// Filtering is requested only for a positive anisotropy, and wrapping is set to repeat only when
// asked. Otherwise the control's defaults stand.
std::shared_ptr<Texture> RendererGame::texture(const std::string& file, float anisotropy, bool repeat)
{
    TextureControlFile control(file);
    if (anisotropy > 0.0f)
        control.anisotropicFilter(anisotropy);
    if (repeat)
        control.wrapRepeat();
    return Kit::Resource::FileManager<Texture>::the()->get(control);
}

void RendererGame::initialize()
{
    // Must run before any file is loaded through the resource managers below.
    initStaticFileTypes();
    mUniformTime->setValue(0.0f);

    // Counter-clockwise triangles face front and back faces are culled, so models wound the other
    // way disappear.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);

    // The ttf loader must be registered before the font control below opens comic.ttf.
    FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
    {
        // The control lives only in this block; only the created font is kept.
        GeometryFontControlFile font("comic.ttf");
        font.mExtrusionProfile = {glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 0.1f)};
        font.mCover = true;
        mGeometryFont = font.create();
    }
    mBaseline = std::make_shared<BaselineSpline>();
    // Each row is x, y and a third value. For example, {4, 0, 1} becomes position (4, 0, 0), up
    // vector (0, 1, 0) and 1 as the point's third field.
    const float points[5][3] = {{0, 0, 1}, {0, 2, 2}, {4, 0, 1}, {8, 2, 2}, {8, 0, 1}};
    for (const auto& p : points)
        mBaseline->mControlPoints.push_back({glm::vec3(p[0], p[1], 0.0f), glm::vec3(0, 1, 0), p[2]});
    // Runs once, after all five points are in, so the spline is computed from the full set.
    mBaseline->update();

    // The first cube map is chosen before loading, so the sky sampler has a map to show.
    mSkyLoader.changeCubemap(0);
    mSkyLoader.loadAll();

    // The order matters. wirePrograms needs both the framebuffers and the programs, and
    // buildModels reads attribute locations that wirePrograms has just copied between programs.
    buildFrameBuffers();
    buildPrograms();
    wirePrograms();
    buildModels();

    mWhiteTexture = texture("white.png");
    // The shared sampler starts with plain white, so programs that sample it have a texture before
    // any draw sets its own.
    mUniformSamplerTexture->setValue(mWhiteTexture);
    mLaneTexture = texture("LaneColor.png", anisotropy());
    mContainerTexture = texture("colorcontainer.png");
    mContainerCapTexture = texture("colorcontainercap.png");
    mNeutralNormalTexture = texture("normals_neutral.png");
    mGridTexture = texture("Grid.png");
    mCoordinatesTexture = texture("coordinates.png");
    // Restarted last, so the time spent loading does not count toward the first exhaust particles.
    mEngineParticleTimer.restart();
}

// Nothing is cleared or drawn here; only attachments are chosen. A missing pool texture has
// already been logged by poolTexture.
void RendererGame::buildFrameBuffers()
{
    auto depth = poolTexture("DepthBuffer");
    std::shared_ptr<Texture> deferred[5];
    for (int i = 0; i < 5; ++i)
        deferred[i] = poolTexture(("DeferredTexture" + std::to_string(i)).c_str());
    auto laneColor = poolTexture("LaneColor");

    // The clear pass writes four colour targets, DeferredTexture0, 1, 2 and 4, and no depth, so
    // the background never occludes the scene.
    mClearFrameBuffer = FrameBufferObjectControl()
                            .colorTexture("fFragDataBlack0", deferred[0])
                            .colorTexture("fFragDataBlack1", deferred[1])
                            .colorTexture("fFragDataGradient", deferred[2])
                            .colorTexture("fFragDataVelocity", deferred[4])
                            .create();
    // Each call makes a new object. The grid and the G-buffer framebuffers thus have the same
    // attachments but stay separate, and each program's outputs are wired to its own.
    const auto gBuffer = [&] {
        return FrameBufferObjectControl()
            .colorTexture("fFragDataEyeNormal", deferred[0])
            .colorTexture("fFragDataColor", deferred[2])
            .colorTexture("fFragDataVelocity", deferred[4])
            .depthTexture(depth)
            .create();
    };
    mGridFrameBuffer = gBuffer();
    mGBufferFrameBuffer = gBuffer();
    // Only eye normals and depth, for the lane depth-restore draw.
    mLaneDepthFrameBuffer =
        FrameBufferObjectControl().colorTexture("fFragDataEyeNormal", deferred[0]).depthTexture(depth).create();
    // Like the G-buffer, except that colour goes to LaneColor instead of DeferredTexture2, so the
    // lanes land in a layer of their own.
    mLaneFrameBuffer = FrameBufferObjectControl()
                           .colorTexture("fFragDataEyeNormal", deferred[0])
                           .colorTexture("fFragDataColor", laneColor)
                           .colorTexture("fFragDataVelocity", deferred[4])
                           .depthTexture(depth)
                           .create();
    // Colour only, with no depth, so this layer can be written without touching the depth buffer.
    mLaneColorFrameBuffer = FrameBufferObjectControl().colorTexture("fFragDataColor", laneColor).create();
}

void RendererGame::buildPrograms()
{
    const Uniforms transform = {{"uModelViewProjectionMatrix", mUniformModelViewProjectionMatrix},
                                {"uModelViewMatrix", mUniformModelViewMatrix},
                                {"uPreviousModelViewProjectionMatrix", mUniformPreviousModelViewProjectionMatrix},
                                {"uNormalMatrix", mUniformNormalMatrix},
                                {"uViewMatrix", mUniformViewMatrix}};
    // Each call makes a new white light colour, so programs never share that value and nothing
    // updates it.
    const auto light = [&] {
        return Uniforms{{"uLightDir", mUniformLightDir},
                        {"uLightColor", std::make_shared<Uniform3f>(glm::vec3(1.0f))}};
    };
    const Uniforms focus = {{"uCameraRange", mUniformCameraRange},
                            {"uAperture", mUniformAperture},
                            {"uFocus", mUniformFocus},
                            {"uFocalLength", mUniformFocalLength}};
    // With privateMask set, the program gets its own uMaskFlag, fixed at 1, that mUniformMaskFlag
    // never reaches. The basic, coloured and LSD-item programs take this form; the programs built
    // from sceneSet use the shared flag.
    const auto surface = [&](bool privateMask) {
        return Uniforms{{"uColor", mUniformColor},
                        {"uGlow", mUniformGlow},
                        {"uSpecular", mUniformSpecular},
                        {"uMaskFlag", privateMask ? std::shared_ptr<Uniform>(std::make_shared<Uniform1f>(1.0f))
                                                  : std::shared_ptr<Uniform>(mUniformMaskFlag)}};
    };
    // Concatenates the groups in the order given and keeps duplicates.
    const auto join = [](std::initializer_list<Uniforms> groups) {
        Uniforms all;
        for (const Uniforms& group : groups)
            all.insert(all.end(), group.begin(), group.end());
        return all;
    };
    const Uniforms inverseProjection = {{"uProjectionMatrixInverse", mUniformProjectionMatrixInverse}};
    // Each call wraps a fresh texture lookup in its own sampler object, so no other program's
    // draws can swap that texture. The texture may be null when the file is missing.
    const auto fileTexture = [](const std::string& file, float aniso, bool repeat) {
        return std::make_shared<UniformTexture>(texture(file, aniso, repeat));
    };
    const std::vector<std::string> basicFiles = {"BasicInformation.vsh", "BasicInformation.fsh", "Lighting.fsh"};
    const Uniforms sceneSet = join({transform, inverseProjection, light(), focus, surface(false)});
    const Samplers sharedTextures = {{"uSamplerTexture", mUniformSamplerTexture},
                                     {"uSamplerNormalTexture", mUniformSamplerNormalTexture}};

    // The shared normal matrix is exposed here under the name uNormalMat, and the cloud texture
    // repeats.
    mClearProgram = makeProgram({"Clear"},
                                {{"uProjectionMatrixInverse", mUniformProjectionMatrixInverse},
                                 {"uNormalMat", mUniformNormalMatrix},
                                 {"uInvNormalMat", mUniformInvNormalMat},
                                 {"uPreviousInvNormalMat", mUniformPreviousInvNormalMat},
                                 {"uElapsedSeconds", mUniformTime}},
                                {{"uSamplerSky", mUniformSamplerSky},
                                 {"uSamplerClouds", fileTexture("colorclouds.png", 0.0f, true)}});
    // Like the clear program, but with no time value and no clouds.
    mClearMainMenuProgram = makeProgram({"ClearMainMenu"},
                                        {{"uProjectionMatrixInverse", mUniformProjectionMatrixInverse},
                                         {"uNormalMat", mUniformNormalMatrix},
                                         {"uInvNormalMat", mUniformInvNormalMat},
                                         {"uPreviousInvNormalMat", mUniformPreviousInvNormalMat}},
                                        {{"uSamplerSky", mUniformSamplerSky}});
    // The basic program has no inverse projection.
    mBasicProgram = makeProgram(basicFiles, join({transform, light(), focus, surface(true)}),
                                {{"uSamplerTexture", mUniformSamplerTexture}});
    // The ship has its own fixed textures, so the per-draw shared samplers never reach it.
    mShipProgram = makeProgram(basicFiles, sceneSet,
                               {{"uSamplerTexture", fileTexture("ship.png", anisotropy(), false)},
                                {"uSamplerNormalTexture", fileTexture("normals_neutral.png", 0.0f, false)}});
    // Entities sample whatever the shared texture and normal samplers hold at draw time.
    mEntityProgram = makeProgram(basicFiles, sceneSet, sharedTextures);
    // Adds the runtime and entity ID values for the blocker and asteroid shaders.
    const Uniforms animated = join({sceneSet, {{"uRuntime", mUniformRuntime}, {"uEntityID", mUniformEntityID}}});
    mBlockerProgram =
        makeProgram({"BasicInformationBlocker.vsh", "BasicInformationBlocker.fsh", "Lighting.fsh"}, animated,
                    sharedTextures);
    mAsteroidProgram =
        makeProgram({"BasicInformationAsteroid.vsh", "BasicInformationAsteroid.fsh", "Lighting.fsh"}, animated,
                    sharedTextures);
    // Built from three stages, including a geometry shader. It needs only the combined matrix and
    // has no samplers.
    mLightningProgram = makeProgram({"Lightning.vsh", "Lightning.gsh", "Lightning.fsh"},
                                    {{"uModelViewProjectionMatrix", mUniformModelViewProjectionMatrix}}, {});
    const Uniforms colored = join({transform, light(), focus, surface(true)});
    mColoredProgram =
        makeProgram({"BasicInformationColored.vsh", "BasicInformationColored.fsh", "Lighting.fsh"}, colored,
                    {{"uSamplerTexture", mUniformSamplerTexture}});
    // uElapsedTime is the same object as the animated programs' uRuntime, so both see one value.
    mLSDItemProgram = makeProgram({"BasicInformationLSDItem.vsh", "BasicInformationLSDItem.fsh", "Lighting.fsh"},
                                  join({transform, light(), focus, surface(true), {{"uElapsedTime", mUniformRuntime}}}),
                                  {{"uSamplerTexture", mUniformSamplerTexture}});
    mWormholeEntryProgram =
        makeProgram({"WormholeEntry.vsh", "WormholeEntry.fsh"},
                    join({transform, inverseProjection, {{"uInvNormalMat", mUniformInvNormalMat}}, focus,
                          {{"uTime", mUniformTime}}}),
                    {{"uSamplerTexture", mUniformSamplerTexture},
                     {"uSamplerSky", mUniformSamplerSky},
                     {"uSamplerTextureOuter", fileTexture("Wormhole.png", 0.0f, true)},
                     {"uSamplerTextureInner", fileTexture("Shield.png", 0.0f, true)}});
    // Position is pinned to location 0. The discarding texture is private to this program.
    mLaneProgram = makeProgram({"Lane.vsh", "Lane.fsh", "Lighting.fsh"},
                               join({transform, light(), focus,
                                     {{"uColor", mUniformColor},
                                      {"uTime", mUniformTime},
                                      {"uShipSpeed", mUniformShipSpeed},
                                      {"uBarFadeout", mUniformBarFadeout},
                                      {"uStartEndAlpha", mUniformStartEndAlpha},
                                      {"uDecalOnly", mUniformDecalOnly}}}),
                               {{"uSamplerDiscarding", fileTexture("Clouds.png", anisotropy(), false)}}, true);
    // Samples the LaneColor pool texture directly. The lookup here bypasses poolTexture, so a
    // missing LaneColor is not logged at this point.
    mPostLaneBlendProgram = makeProgram(
        {"PostLaneBlend"}, {},
        {{"uSamplerColor", std::make_shared<UniformTexture>(Kit::Resource::NameManager<Texture>::the()->query("LaneColor"))}});
    // Reuses Lane.vsh with its own fragment shader and only the transform values.
    mLaneRestoreDepthProgram = makeProgram({"Lane.vsh", "LaneRestoreDepth.fsh"}, transform,
                                           {{"uNormalMap", fileTexture("LaneNormal.png", anisotropy(), false)}}, true);
    mComboRingsProgram = makeProgram({"ComboRings.vsh", "ComboRings.fsh", "Lighting.fsh"},
                                     join({transform, {{"uColor", mUniformColor}}}), {});
}

void RendererGame::wirePrograms()
{
    // Every program that draws into the G-buffer gets the G-buffer's output locations.
    for (const auto* program : {&mShipProgram, &mEntityProgram, &mBlockerProgram, &mAsteroidProgram, &mColoredProgram,
                                &mLSDItemProgram, &mLaneProgram, &mWormholeEntryProgram, &mComboRingsProgram})
        wireOutputs(*program, mGBufferFrameBuffer);
    wireOutputs(mLaneRestoreDepthProgram, mLaneDepthFrameBuffer);
    // The programs the G-buffer numbering does not reach draw into framebuffers
    // of their own; their outputs are bound to those.
    wireOutputs(mClearProgram, mClearFrameBuffer);
    wireOutputs(mClearMainMenuProgram, mClearFrameBuffer);
    // The basic program draws the grid, so its outputs follow the grid framebuffer.
    wireOutputs(mBasicProgram, mGridFrameBuffer);
    wireOutputs(mLightningProgram, mGBufferFrameBuffer);
    wireOutputs(mPostLaneBlendProgram, mGBufferFrameBuffer);

    // Copies the entity program's attribute locations to the four programs that use the entity
    // layout, so one vertex array layout serves them all. Nothing is copied if the entity program
    // is absent, and each target is checked on its own.
    if (hasProgram(mEntityProgram)) {
        auto locations = mEntityProgram->getShaderProgram()->getAttributeLocations();
        for (const auto* program : {&mBlockerProgram, &mAsteroidProgram, &mColoredProgram, &mLSDItemProgram})
            if (hasProgram(*program))
                (*program)->getShaderProgram()->setAttributeLocations(locations);
    }
    // The depth-restore draw uses the lane's vertex layout, so its locations must match the lane
    // program's.
    if (hasProgram(mLaneProgram) && hasProgram(mLaneRestoreDepthProgram))
        mLaneRestoreDepthProgram->getShaderProgram()->setAttributeLocations(
            mLaneProgram->getShaderProgram()->getAttributeLocations());
}

void RendererGame::buildModels()
{
    // Returns null locations for a missing program, which the callers treat as nothing to set.
    const auto locationsOf = [](const std::shared_ptr<ShaderProgramObject>& program) {
        return hasProgram(program) ? program->getShaderProgram()->getAttributeLocations()
                                   : std::shared_ptr<LocationMappings>();
    };
    mShipVao = loadVao("spaceship_perspektivisch.obj", locationsOf(mShipProgram));
    // Keeps only the first array buffer of the loaded file, in a new triangle array without
    // indices, laid out for the coloured program's locations. An empty or missing file yields
    // null.
    const auto plain = [&](const char* file) -> std::shared_ptr<VertexArrayObject> {
        auto loaded = Kit::Resource::FileManager<VertexArrayObject>::the()->get(VertexArrayObjectControlFile(file));
        if (!loaded || loaded->getArrayBuffers().empty())
            return nullptr;
        auto vao = std::make_shared<VertexArrayObject>(GL_TRIANGLES);
        vao->attachAllAttributes(loaded->getArrayBuffers().front());
        if (auto locations = locationsOf(mColoredProgram))
            vao->setAttributeLocations(locations);
        return vao;
    };
    mCoordinatesVao = plain("coordinates.obj");
    mColorContainerVao = plain("colorcontainer.obj");
    mColorContainerCapVao = plain("colorcontainercap.obj");
    mWormholeVao = loadVao("Wormhole.obj", locationsOf(mWormholeEntryProgram));
    // The turbine also takes the coloured program's layout.
    mTurbineVao = plain("ship_turbine.obj");

    // Stream buffers with four floats per position are refilled as lightning changes. The array
    // draws them as an indexed line strip.
    mLightningVertexBuffer = ArrayBufferControl().usage(GL_STREAM_DRAW).attribute("aPosition", GL_FLOAT, 4).create();
    mLightningIndexBuffer = std::make_shared<ElementArrayBuffer>(GL_STREAM_DRAW);
    mLightningVao = std::make_shared<VertexArrayObject>(GL_LINE_STRIP);
    mLightningVao->attachAllAttributes(mLightningVertexBuffer);
    mLightningVao->attachElementArrayBuffer(mLightningIndexBuffer);
    if (auto locations = locationsOf(mLightningProgram))
        mLightningVao->setAttributeLocations(locations);
}

// insert reports true only for a name not yet in the set. So "the program of ship" is warned about
// once, and every later skip is silent.
void RendererGame::skipOnce(const std::string& what)
{
    if (mSkipped.insert(what).second)
        Kit::Utils::warning() << "RendererGame: " << what << " is missing; it is not drawn" << std::endl;
}

void RendererGame::drawWith(const std::shared_ptr<ShaderProgramObject>& program,
                            const std::shared_ptr<const VertexArrayObject>& vao, const char* what)
{
    // The program is checked first, so a draw missing both reports only the program until the
    // program is present.
    if (!hasProgram(program)) {
        skipOnce(std::string("the program of ") + what);
        return;
    }
    if (!vao) {
        skipOnce(std::string("the model of ") + what);
        return;
    }
    // The program must be in use and the vertex array bound before the draw.
    program->use();
    vao->bind();
    vao->draw();
}
