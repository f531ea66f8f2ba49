/*
 * Draws a scene with OpenGL ES 3 and remembers the last picture for screenshots. A frame clears
 * the scene target, turns camera and settings into shared frame values, collects a flat list of
 * draw items, draws that list in several passes, runs the image effects, adds the overlays and
 * copies the result to the window. The passes share the list, the scene's depth texture and a
 * record of the bound program and material, which must be reset whenever other code changes them.
 * Start must succeed on a current GL context before anything is drawn.
 */
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/VertexLayout.h"
#include "engine/render/WorldPasses.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Reads the steady clock, which does not jump when the system time is set. Only the difference
// between two readings has a meaning.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The shaders' display-to-linear conversion (gamma 2), for colours set once a frame.
glm::vec3 ToLinear(const Color& c) {
    // A channel of 0.5 becomes 0.25. Alpha is dropped, as the uniforms filled from this have three
    // components.
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

// The six planes of a view-projection (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    glm::vec4 Planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::vec4 row[4];
        for (int i = 0; i < 4; ++i) {
            // glm stores columns, so m[c][r] is column c, row r. This gathers row i, because a
            // point's clip coordinates are its dot products with the rows.
            row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
        }
        // A point is right of the left edge when clip.x >= -clip.w, that is row3·p + row0·p >= 0,
        // so that plane is the sum of the two rows. The right edge, clip.x <= clip.w, gives the
        // difference. The same pairs follow for y and z, with z running from -w to w as GL clips
        // it.
        Planes[0] = row[3] + row[0];
        Planes[1] = row[3] - row[0];
        Planes[2] = row[3] + row[1];
        Planes[3] = row[3] - row[1];
        Planes[4] = row[3] + row[2];
        Planes[5] = row[3] - row[2];
        for (auto& p : Planes) {
            // A unit normal turns the dot product into a distance in world units, which
            // SphereVisible compares with a radius. The lower bound keeps a degenerate plane from
            // dividing by zero.
            p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
        }
    }
    // Rejects a sphere only when it lies wholly outside one plane. With r = 2, a centre 1.5 behind
    // a plane still counts as visible and one 2.5 behind it does not. A sphere outside near a
    // corner may pass, which costs a draw but drops nothing that should show.
    bool SphereVisible(const glm::vec3& c, float r) const {
        for (const auto& p : Planes) {
            if (glm::dot(glm::vec3(p), c) + p.w < -r) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

// One mesh to draw this frame, with what the passes need worked out once. It holds plain pointers
// to components, meshes, materials and cached programs, so the list is usable only while those
// stay in place; GatherDrawItems rebuilds it for each frame that has a camera.
struct Renderer::DrawItem {
    const MeshRenderer* Renderer = nullptr;  // null for a terrain chunk: no object, no blob shadow
    const Mesh* TheMesh = nullptr;
    const Material* TheMaterial = nullptr;
    ShaderProgram* Program = nullptr;
    glm::mat4 Model{1.0f};
    Bounds WorldBounds;
    float Distance = 0;
    glm::vec4 Tint{1.0f};
    bool Transparent = false;
    // Items out of view stay in the list, because the blob shadow pass looks at them too: the disc
    // of an object just above the screen's edge can still fall inside the picture.
    bool InView = true;
    const Outline* TheOutline = nullptr;
};

// Construction and start are separate steps, so a failed start gives null, with the reason in
// error when the caller passed one, instead of a half-ready renderer.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->Start(error)) {
        return nullptr;
    }
    return r;
}

bool Renderer::Start(std::string* error) {
    auto fail = [error](std::string what) {
        Log::Error("renderer: " + what);
        if (error) {
            *error = std::move(what);
        }
        return false;
    };
    // glGetString returns null when no context is current, which makes it a fit test before the
    // other GL calls.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        return fail("no GL context is current");
    }
    std::string versionText = reinterpret_cast<const char*>(version);
    int major = 0;
    if (auto at = versionText.find("OpenGL ES "); at != std::string::npos) {
        // The prefix is 10 characters long, so for "OpenGL ES 3.2" atoi starts at the 3 and stops
        // at the dot, giving 3. A desktop GL version has no such prefix, leaves major at 0 and is
        // refused below.
        major = std::atoi(versionText.c_str() + at + 10);
    }
    if (major < 3) {
        return fail("an OpenGL ES 3.0 context is needed, the driver gives '" + versionText + "'");
    }
    _context = gl::BeginContext();
    _startTime = Seconds();
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    Log::Info("renderer: " + versionText + " on " +
              (rendererName ? reinterpret_cast<const char*>(rendererName) : std::string("unknown")));

    for (const std::string& name : ShaderNames()) {
        const ShaderSource* source = FindShader(name);
        bool builtIn = name == "toon" || name == "unlit" || name == "terrain" || name == "copy" ||
                       name.starts_with("internal/");
        // Building each listed shader here fills the cache before the first frame. A failing
        // built-in stops the start; any other failing shader stays cached as null, and the items
        // that use it are skipped when the frame is gathered.
        if (!Program(*source) && builtIn) {
            gl::EndContext(_context);
            return fail("the built-in shader '" + name + "' does not compile");
        }
    }

    auto add = [this](const std::string& name, std::function<Image()> make, TextureOptions options = {}) {
        auto t = std::make_unique<Texture>();
        t->SetGenerator(std::move(make), options);
        _builtinTextures[name] = std::move(t);
    };
    // One colour looks the same at every size: no mipmaps, whose generation costs a software driver a
    // shader compile on the first frame.
    const TextureOptions solid{TextureWrap::Repeat, TextureFilter::Linear, false};
    const auto white = [] { return MakeSolid(4, {1, 1, 1, 1}); };
    const auto black = [] { return MakeSolid(4, {0, 0, 0, 1}); };
    add("white", white, solid);
    add("black", black, solid);
    add("checker", [] { return MakeChecker(64, 8, Color::FromHex(0xFFFFFF), Color::FromHex(0xD8D8D8)); });
    add("noise", [] { return MakeNoise({}); });
    add("soil", [] { return MakeGroundTexture(GroundLayer::Soil); });
    add("dark_soil", [] { return MakeGroundTexture(GroundLayer::DarkSoil); });
    add("clay", [] { return MakeGroundTexture(GroundLayer::Clay); });
    add("grass", [] { return MakeGroundTexture(GroundLayer::Grass); });

    // A vertex array without attributes, for DrawFullScreenTriangle, whose draw call supplies no
    // vertex data.
    glGenVertexArrays(1, &_emptyVao);
    SetDefaultAttributes();
    _batch.SetProgram(Program("internal/quad"), BuiltinTexture("white").Handle());
    // Terrain without a material of its own uses this one, so its chunks show from both sides.
    _terrainMaterial.Cull = CullMode::Off;
    WorldPasses::Install(*this);
    gl::CheckErrors("renderer start");
    return true;
}

Renderer::~Renderer() {
    // GL names belong to a context, so they are deleted only while this renderer's own context is
    // current; in another one the same numbers could name unrelated objects. The passes, programs
    // and textures are cleared inside the branch so that their cleanup runs before the context is
    // ended below.
    if (_context != 0 && _context == gl::CurrentContext()) {
        _sceneColor.Release();
        _scene.Release();
        _mask.Release();
        _effects[0].Release();
        _effects[1].Release();
        glDeleteVertexArrays(1, &_emptyVao);
        _worldPasses.Clear();
        _programs.clear();
        _builtinTextures.clear();
    }
    gl::EndContext(_context);
}

void Renderer::SetOutputSize(glm::ivec2 drawablePixels, glm::vec2 windowSize) {
    // A window may report 0 pixels, for instance while minimised. At least 1 keeps the aspect
    // ratio and the texel size from dividing by zero. Without a usable window size, one window
    // unit is taken as one pixel.
    _drawable = glm::max(drawablePixels, glm::ivec2(1));
    _window = windowSize.x > 0 && windowSize.y > 0 ? windowSize : glm::vec2(_drawable);
}

void Renderer::ApplySettings(const RenderSettings& settings) {
    // Assigned by value, so later changes to the caller's object have no effect until it is
    // applied again.
    _settings = settings;
}

int Renderer::AddOverlay(std::string name, int order, std::function<void(OverlayContext&)> draw) {
    return _overlays.Add(std::move(name), order, std::move(draw));
}

void Renderer::RemoveOverlay(int id) {
    _overlays.Remove(id);
}

int Renderer::AddWorldPass(std::string name, int order, std::function<void(WorldPassContext&)> draw) {
    return _worldPasses.Add(std::move(name), order, std::move(draw));
}

void Renderer::RemoveWorldPass(int id) {
    _worldPasses.Remove(id);
}

// Returns true only when the resolver accepts the id and the frame has a page, so a caller may
// then use out.Page without a null check. With no resolver or an empty id nothing is called. A
// standard exception is logged and becomes false, so one bad id does not break off the frame.
bool Renderer::ResolveSprite(std::string_view id, SpriteFrame& out) const {
    if (!_spriteResolver || id.empty()) {
        return false;
    }
    try {
        return _spriteResolver(id, out) && out.Page != nullptr;
    } catch (const std::exception& e) {
        Log::Error("sprite resolver failed for '" + std::string(id) + "': " + e.what());
        return false;
    }
}

// An unknown name gives the white texture, so a shader parameter with a mistyped default still has
// something to bind. This relies on Start having added "white", as the second lookup is not
// checked.
const Texture& Renderer::BuiltinTexture(std::string_view name) const {
    auto it = _builtinTextures.find(name);
    if (it == _builtinTextures.end()) {
        it = _builtinTextures.find("white");
    }
    return *it->second;
}

ShaderProgram* Renderer::Program(std::string_view shaderName) {
    const ShaderSource* source = FindShader(shaderName);
    return source ? Program(*source) : nullptr;
}

ShaderProgram* Renderer::Program(const ShaderSource& source) {
    // The cache is keyed by the address of the source and not by its name, so a source must stay
    // at one address for as long as the renderer may use it.
    auto it = _programs.find(&source);
    if (it != _programs.end()) {
        return it->second.get();
    }
    // A failed build is remembered as null so the error is logged once.
    auto program = ShaderProgram::Build(source);
    ShaderProgram* p = program.get();
    _programs.emplace(&source, std::move(program));
    return p;
}

// Remakes the scene target when the output size has changed or no framebuffer exists yet. The
// colour view and the mask borrow the scene's textures and the effect targets must match its size,
// so all are released here. Each is made again by the pass that next needs it, so a frame without
// outlines or effects does not pay for them.
void Renderer::EnsureTargets() {
    if (_scene.Size() != _drawable || _scene.Framebuffer() == 0) {
        if (!_scene.Create(_drawable, true)) {
            Log::Error("renderer: the scene framebuffer is incomplete");
        }
        _sceneColor.Release();
        _mask.Release();
        _effects[0].Release();
        _effects[1].Release();
    }
    _screen.SetSize(_drawable);
}

// Takes indices, not triangles: 36 indices add one draw call and 12 triangles.
void Renderer::Count(int indexCount) {
    ++_stats.DrawCalls;
    _stats.Triangles += indexCount / 3;
}

void Renderer::SetFrameUniforms(ShaderProgram& p) {
    // Uniform values are kept in the program object and survive a switch to another program, so
    // one upload for each program and frame is enough. The program must already be in use, since
    // the glUniform calls write to the current one.
    if (p.FrameStamp == _frame) {
        return;
    }
    p.FrameStamp = _frame;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_f.ViewProjection));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(_f.CameraPosition));
    glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(_f.LightDirection));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(_f.LightColor));
    glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(_f.AmbientSky));
    glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(_f.AmbientGround));
    glUniform4fv(p.Uniform("uToon"), 1, glm::value_ptr(_f.Toon));
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(_f.FogColor));
    glUniform2fv(p.Uniform("uFog"), 1, glm::value_ptr(_f.Fog));
    glUniform1f(p.Uniform("uTime"), _f.Time);
}

void Renderer::ApplyMaterial(ShaderProgram& p, const Material& m) {
    const auto& params = p.Source().Params;
    const auto& values = m.Values();
    int unit = 0;
    // Stops at the shorter list, so a material with fewer values than the shader has parameters is
    // not read past its end.
    for (size_t i = 0; i < params.size() && i < values.size(); ++i) {
        int location = p.ParamUniform(i);
        // GL gives -1 for a uniform the linked program does not use. Skipping it here also keeps
        // its texture from taking up a unit.
        if (location < 0) {
            continue;
        }
        const ShaderParam& param = params[i];
        switch (param.Type) {
            case ShaderParamType::Float:
                glUniform1f(location, values[i].Vector.x);
                break;
            case ShaderParamType::Vector:
            case ShaderParamType::Color:
                glUniform4fv(location, 1, glm::value_ptr(values[i].Vector));
                break;
            case ShaderParamType::Texture: {
                const Texture* t =
                    values[i].TextureValue ? values[i].TextureValue : &BuiltinTexture(param.DefaultTexture);
                // Units are handed out in order to the textures in use, so the second one lands on
                // unit 1 and its sampler is set to 1. A texture the material leaves unset is
                // replaced by the shader's named default.
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, t->Handle());
                glUniform1i(location, unit);
                ++unit;
                break;
            }
            case ShaderParamType::Matrix:
                glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(values[i].Matrix));
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// One frame: the scene from its camera into the scene target (opaque ground first, blob shadows, casters,
// see-through items, outlines, the world passes), then the image effects, the screen overlays on top, and the
// final picture presented.
void Renderer::Render(Scene& scene) {
    double started = Seconds();
    // Raised before any drawing, so it differs from the stamp a program kept from the last frame
    // and each program gets fresh uniforms on its first use.
    ++_frame;
    _stats = FrameStats{};
    _stats.Frame = _frame;
    _stats.Size = _drawable;
    // Code outside may have changed the GL state since the last frame, so nothing is taken to be
    // still bound.
    _boundProgram = nullptr;
    _boundMaterial = nullptr;
    EnsureTargets();

    Camera* camera = PickCamera(scene);
    ClearSceneTarget(camera);
    // Without a camera the cleared target is itself the final picture, so overlays, presenting and
    // screenshots still work.
    const RenderTexture* final = &_scene;
    if (camera) {
        SetFrameFromCamera(scene, *camera);
        GatherOutlinedRenderers(scene);
        GatherDrawItems(scene);
        DrawScene(scene, *camera);
        final = RunImageEffects(*camera);
    }
    DrawOverlays(*final);
    Present(*final);
    // Covers the CPU's work in this call. GL may carry out the queued commands later, so this is
    // not a measure of GPU time.
    _stats.CpuMilliseconds = (Seconds() - started) * 1000.0;
}

// The camera of the highest depth among the enabled ones.
Camera* Renderer::PickCamera(Scene& scene) {
    return MainCamera(scene);
}

void Renderer::ClearSceneTarget(const Camera* camera) {
    _scene.Bind();
    // glClear obeys the scissor box and the depth and stencil write masks. They are opened first,
    // or state left by an earlier pass would keep parts of the last frame in the target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    Color clear = camera ? camera->ClearColor : Color(0.08f, 0.08f, 0.1f, 1.0f);
    // The clear colour's own alpha is ignored, so the target starts opaque.
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The frame's uniforms: the camera's matrices and clips, the sun (the first enabled Light, else the
// settings), the ambient light, the fog and the toon bands.
void Renderer::SetFrameFromCamera(Scene& scene, const Camera& camera) {
    _stats.Camera = camera.GetObject().Path();
    float aspect = static_cast<float>(_drawable.x) / static_cast<float>(_drawable.y);
    _f.View = camera.WorldToCameraMatrix();
    _f.Projection = camera.ProjectionMatrix(aspect);
    // glm multiplies column vectors from the left, so a point goes through the view first and the
    // projection second.
    _f.ViewProjection = _f.Projection * _f.View;
    _f.CameraPosition = camera.GetTransform().Position();
    _f.NearClip = camera.NearClip;
    _f.FarClip = camera.FarClip;
    // The start time is subtracted in double before the cut to float. A float near 100000 moves in
    // steps of about 0.008, so a large raw clock reading would make animation stutter.
    _f.Time = static_cast<float>(Seconds() - _startTime);

    Light* light = scene.Each<Light>().First();
    glm::vec3 travel = light ? light->GetTransform().Forward() : _settings.LightDirection;
    float travelLength = glm::length(travel);
    // Shaders get the direction towards the light, hence the minus sign: a travel of (0, -2, 0)
    // has length 2 and becomes (0, 1, 0). A vector of almost no length cannot be normalised, so
    // light from straight above takes its place.
    _f.LightDirection = travelLength > 1e-6f ? -travel / travelLength : glm::vec3(0, 1, 0);
    // The colour is made linear before the intensity scales it, so twice the intensity gives twice
    // the light.
    _f.LightColor = light ? ToLinear(light->LightColor) * light->Intensity
                          : ToLinear(_settings.LightColor) * _settings.LightIntensity;
    _f.AmbientSky = ToLinear(_settings.AmbientSky) * _settings.AmbientIntensity;
    _f.AmbientGround = ToLinear(_settings.AmbientGround) * _settings.AmbientIntensity;
    _f.FogColor = ToLinear(_settings.FogColor);
    _f.Fog = {_settings.FogStart, _settings.FogEnd};
    // Content may hold values outside the ranges, so they are bounded here: 7 bands become 3, and
    // a floor of -0.5 becomes 0.
    _f.Toon = {static_cast<float>(std::clamp(_settings.ToonBands, 2, 3)), _settings.ToonSoftness,
               std::clamp(_settings.ShadowFloor, 0.0f, 1.0f), 0.0f};
}

// The mesh renderers each enabled outline covers: its object's, and with IncludeChildren its descendants',
// except below a descendant whose own enabled outline covers that branch. Only the running outlines are
// visited, so a frame without one does nothing here.
void Renderer::GatherOutlinedRenderers(Scene& scene) {
    _outlineOf.clear();
    for (const Outline* outline : scene.Each<Outline>()) {
        // A lambda cannot name itself, so it receives itself as the first argument to walk down
        // the tree.
        auto cover = [&](auto& self, const SceneObject& object) -> void {
            for (const auto& component : object.Components()) {
                if (auto* r = dynamic_cast<const MeshRenderer*>(component.get())) {
                    _outlineOf[r] = outline;
                }
            }
            if (!outline->IncludeChildren) {
                return;
            }
            for (const Transform* child : object.GetTransform().Children()) {
                // When parent and child both have an enabled outline, the parent's walk stops at
                // the child and the child's own visit covers that branch, so the result does not
                // depend on which is visited first. If the child's outline leaves out its
                // children, they get none.
                const Outline* own = child->GetObject().GetComponent<Outline>();
                if (!own || !own->IsActiveAndEnabled()) {
                    self(self, child->GetObject());
                }
            }
        };
        cover(cover, outline->GetObject());
    }
}

// What to draw: every visible mesh renderer and the ground's chunks (already in world space). An item blends
// when its material does or when its tint (an animated fade) or the material's colour makes it see-through,
// object and terrain chunk alike.
void Renderer::GatherDrawItems(Scene& scene) {
    Frustum frustum(_f.ViewProjection);
    std::vector<DrawItem>& items = _drawItems;
    items.clear();
    // Fills one item for objects and terrain chunks alike; a null owner marks a chunk and picks
    // the terrain counters. The returned reference holds only until the next call, since a growing
    // vector may move its items.
    auto add = [&](const MeshRenderer* owner, const Mesh& mesh, const Material& material,
                   ShaderProgram& program, const glm::mat4& model, const Color& tint) -> DrawItem& {
        DrawItem& item = items.emplace_back();
        item.Renderer = owner;
        item.TheMesh = &mesh;
        item.TheMaterial = &material;
        item.Program = &program;
        item.Model = model;
        item.WorldBounds = mesh.GetBounds().Transformed(model);
        glm::vec3 centre = item.WorldBounds.Center();
        // Tests the sphere around the world box, which is cheaper than the box itself: extents of
        // (3, 4, 0) give a radius of 5.
        item.InView = frustum.SphereVisible(centre, glm::length(item.WorldBounds.Extents()));
        item.Distance = glm::length(centre - _f.CameraPosition);
        item.Tint = tint.ToVec4();
        // The two alphas multiply, so 0.5 and 0.5 give 0.25. The limit sits just below 1 so that
        // rounding at the end of a fade does not leave an item in the blended pass, where it would
        // write no depth.
        float alpha = item.Tint.w * (material.HasParam("Color") ? material.GetColor("Color").a : 1.0f);
        item.Transparent = material.Blend != BlendMode::Opaque || alpha < 0.999f;
        if (!item.InView) {
            ++(owner ? _stats.Culled : _stats.TerrainCulled);
        }
        return item;
    };
    for (MeshRenderer* r : scene.Each<MeshRenderer>()) {
        if (!r->Visible) {
            continue;
        }
        Mesh* mesh = r->GetMesh();
        // Without triangles there is nothing to draw, and without valid bounds neither culling nor
        // sorting has a position to work with.
        if (!mesh || mesh->TriangleCount() == 0 || !mesh->GetBounds().Valid) {
            continue;
        }
        const Material& material = r->GetMaterial() ? *r->GetMaterial() : _defaultMaterial;
        ShaderProgram* program = Program(material.Shader());
        if (!program) {
            continue;
        }
        DrawItem& item = add(r, *mesh, material, *program, r->GetTransform().LocalToWorldMatrix(), r->Tint);
        if (!_outlineOf.empty()) {
            if (auto found = _outlineOf.find(r); found != _outlineOf.end()) {
                item.TheOutline = found->second;
            }
        }
    }
    for (TerrainRenderer* t : scene.Each<TerrainRenderer>()) {
        if (!t->Visible) {
            continue;
        }
        const Material& material = t->GetMaterial() ? *t->GetMaterial() : _terrainMaterial;
        ShaderProgram* program = Program(material.Shader());
        if (!program) {
            continue;
        }
        for (int i = 0; i < t->ChunkCount(); ++i) {
            const Mesh& mesh = *t->ChunkMesh(i);
            // Empty chunks are left out before the item is made, so they do not count as culled
            // terrain.
            if (mesh.TriangleCount() != 0 && mesh.GetBounds().Valid) {
                add(nullptr, mesh, material, *program, glm::mat4(1.0f), t->Tint);
            }
        }
    }
}

// The ground (and whatever casts no blob) first, so the shadows find it in the depth; the casters then cover
// their own shadows; then what is see-through, the outlines and the world passes.
void Renderer::DrawScene(Scene& scene, const Camera& camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise here, the opposite of GL's default. Without this line, back-face
    // culling would remove the sides that face the camera.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawItems(_drawItems, false, false);
    DrawBlobShadows(_drawItems);
    DrawItems(_drawItems, false, true);
    DrawItems(_drawItems, true, false);
    DrawOutlines(_drawItems);
    DrawWorldPasses(scene, camera);
}

// The camera's image effects, each reading the last picture and writing the next; returns the final picture.
const RenderTexture* Renderer::RunImageEffects(const Camera& camera) {
    const RenderTexture* final = &_scene;
    ImageEffectContext ctx;
    ctx.Render = this;
    ctx.DepthTexture = _scene.DepthTexture();
    ctx.ViewProjection = _f.ViewProjection;
    ctx.InverseViewProjection = glm::inverse(_f.ViewProjection);
    ctx.CameraPosition = _f.CameraPosition;
    ctx.NearClip = _f.NearClip;
    ctx.FarClip = _f.FarClip;
    ctx.Time = _f.Time;
    int next = 0;
    for (const auto& effect : camera.Effects()) {
        if (!effect || !effect->Enabled) {
            continue;
        }
        // The two targets take turns: the first effect reads the scene and writes target 0, the
        // second reads 0 and writes 1, the third reads 1 and writes 0. An effect thus does not
        // sample the texture it draws to, which GL leaves undefined.
        RenderTexture& destination = _effects[next];
        if (destination.Size() != _drawable || destination.Framebuffer() == 0) {
            destination.Create(_drawable, false);
        }
        // Set again for each effect, because the one before may have changed these states.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        destination.Bind();
        try {
            effect->Render(*final, destination, ctx);
        } catch (const std::exception& e) {
            Log::Error(std::string("image effect failed: ") + e.what());
            // Leaves final and next untouched, so the following effect reads the last good picture
            // and draws over the failed one's target.
            continue;
        }
        ++_stats.ImageEffects;
        final = &destination;
        next = 1 - next;
    }
    return final;
}

// The screen overlays (UI, console) on top of the final picture; each starts from a plain batch, whatever
// texture, clip or blending the one before left set.
void Renderer::DrawOverlays(const RenderTexture& final) {
    if (_overlays.Empty()) {
        return;
    }
    // The overlays go into the offscreen picture before it is presented, so they appear in
    // screenshots too.
    final.Bind();
    glDisable(GL_DEPTH_TEST);
    _batch.BeginScreen(_window, _drawable);
    // The scale is pixels for each window unit: 1080 drawable rows over a window height of 540
    // give 2.
    OverlayContext overlay{*this,
                           _batch,
                           _window,
                           _drawable,
                           static_cast<float>(_drawable.y) / _window.y,
                           Seconds() - _startTime};
    _overlays.Run(
        overlay, "overlay", [this] { _batch.ResetState(); }, [] {});
    _stats.DrawCalls += _batch.End();
}

void Renderer::Present(const RenderTexture& final) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so a box left by an overlay would cut the picture. Source
    // and destination have the same size, so nearest filtering copies pixel for pixel.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, _drawable.x, _drawable.y, 0, 0, _drawable.x, _drawable.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Keeps a pointer, not a copy: it refers to the scene target or one of the effect targets,
    // which are members and outlive this call. ReadFrame checks that the target still has a
    // framebuffer.
    _lastFrame = &final;
    gl::CheckErrors("render");
}

// Draws one slice of the list, chosen by transparency and by whether the item casts a blob. It
// sorts pointers, so the shared list keeps its order for the other passes, and it updates the
// bound program and material as it goes to skip repeated state changes.
void Renderer::DrawItems(std::vector<DrawItem>& all, bool transparent, bool casters) {
    std::vector<DrawItem*> items;
    for (auto& item : all) {
        // Transparent ones draw in one pass whether they cast or not.
        bool caster = item.Renderer && item.Renderer->BlobShadow && !transparent;
        if (item.InView && item.Transparent == transparent && caster == casters) {
            items.push_back(&item);
        }
    }
    if (items.empty()) {
        return;
    }
    if (transparent) {
        // Blending depends on order, so far items go first: one at distance 9 is drawn before one
        // at 4. The material's queue outranks distance. The stable sort keeps ties in gathering
        // order, so equal items do not swap places between frames.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
            if (a->TheMaterial->Queue != b->TheMaterial->Queue) {
                return a->TheMaterial->Queue < b->TheMaterial->Queue;
            }
            return a->Distance > b->Distance;
        });
        glEnable(GL_BLEND);
    } else {
        // Few state changes, then near to far so hidden pixels fail the depth test early.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
            if (a->TheMaterial->Queue != b->TheMaterial->Queue) {
                return a->TheMaterial->Queue < b->TheMaterial->Queue;
            }
            // The order of the addresses means nothing in itself; comparing them just puts items
            // with the same program, and then the same material, side by side.
            if (a->Program != b->Program) {
                return a->Program < b->Program;
            }
            if (a->TheMaterial != b->TheMaterial) {
                return a->TheMaterial < b->TheMaterial;
            }
            return a->Distance < b->Distance;
        });
        glDisable(GL_BLEND);
    }
    // The material's states depend on the pass (blending, depth writes): set them anew for its first item.
    _boundMaterial = nullptr;
    for (DrawItem* item : items) {
        const Material& m = *item->TheMaterial;
        ShaderProgram& p = *item->Program;
        if (_boundProgram != &p) {
            glUseProgram(p.Handle());
            _boundProgram = &p;
            // A material's values are uploaded into one program, so after a switch they must be
            // applied again even if the material is the same.
            _boundMaterial = nullptr;
        }
        SetFrameUniforms(p);
        if (_boundMaterial != &m) {
            ApplyMaterial(p, m);
            _boundMaterial = &m;
            switch (m.Cull) {
                case CullMode::Back:
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_BACK);
                    break;
                case CullMode::Front:
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_FRONT);
                    break;
                case CullMode::Off:
                    glDisable(GL_CULL_FACE);
                    break;
            }
            if (transparent) {
                // See-through items are still tested against the opaque depth but write none, so
                // overlapping ones cannot cut each other out.
                glDepthMask(GL_FALSE);
                if (m.Blend == BlendMode::Additive) {
                    // Adds the source, scaled by its alpha, to what is there: 0.4 at alpha 0.5
                    // over 0.3 gives 0.5, where the ordinary blend below gives 0.35. The second
                    // pair of factors leaves the target's alpha as it was.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                } else {
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
            } else {
                glDepthMask(m.DepthWrite ? GL_TRUE : GL_FALSE);
            }
        }
        // Normals need the inverse transpose, or uneven scaling would tilt them off the surface: a
        // scale of (2, 1, 1) multiplies a normal's x by 0.5.
        glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item->Model));
        glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item->Model));
        glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(p.Uniform("uTint"), 1, glm::value_ptr(item->Tint));
        int count = item->TheMesh->Bind();
        if (count > 0) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            Count(count);
            ++(item->Renderer ? _stats.Objects : _stats.TerrainChunks);
        }
    }
    // An item may have left depth writes off or culling disabled or reversed, so the state is put
    // back for the passes that follow.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// Collects a screen rectangle for each caster into one mesh and draws them with a single call. The
// depth texture and the inverse view-projection go along, from which a pixel's world position can
// be recovered, so the discs need no geometry of their own on the ground.
void Renderer::DrawBlobShadows(const std::vector<DrawItem>& items) {
    MeshData& data = _blobMesh.Data();
    data = MeshData{};
    // A fade height of 0 or below still gives a small positive reach.
    float reach = std::max(_settings.ShadowFadeHeight, 0.01f);
    for (const DrawItem& item : items) {
        if (!item.Renderer || !item.Renderer->BlobShadow) {
            continue;
        }
        const Bounds& b = item.WorldBounds;
        glm::vec3 c = b.Center();
        // Uses the larger horizontal extent, so a long thin object gets one round disc: extents of
        // 0.5 and 0.3 at scale 1 give a radius of 0.75.
        float radius = std::max(b.Extents().x, b.Extents().z) * 1.5f * item.Renderer->BlobShadowScale;
        if (radius <= 0) {
            continue;
        }
        // The screen rectangle of the box the disc can fall into: the footprint, from the object's top down
        // past its bottom by the reach. A box reaching behind the camera is skipped rather than guessed.
        glm::vec2 lo(1e9f), hi(-1e9f);
        bool behind = false;
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i pick the side in x, y and z: i = 5 is binary 101 and takes +x,
            // the top and +z.
            glm::vec3 corner(c.x + ((i & 1) ? radius : -radius), (i & 2) ? b.Min.y - reach : b.Max.y,
                             c.z + ((i & 4) ? radius : -radius));
            glm::vec4 clip = _f.ViewProjection * glm::vec4(corner, 1.0f);
            // Dividing by a w that is negative or near zero would throw the corner to a false
            // place on the screen.
            if (clip.w <= 1e-4f) {
                behind = true;
                break;
            }
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        // Cuts the rectangle to the screen, -1..1 on both axes. A box wholly to the right, from
        // 1.2 to 1.5, ends with lo.x = 1.2 and hi.x = 1 and is dropped by the test below.
        lo = glm::max(lo, glm::vec2(-1.0f));
        hi = glm::min(hi, glm::vec2(1.0f));
        if (behind || hi.x <= lo.x || hi.y <= lo.y) {
            continue;
        }
        // Indices count from the start of the shared mesh, so the third rectangle begins at vertex
        // 8.
        uint32_t base = static_cast<uint32_t>(data.Positions.size());
        for (const glm::vec2& k :
             {glm::vec2(lo.x, lo.y), glm::vec2(hi.x, lo.y), glm::vec2(hi.x, hi.y), glm::vec2(lo.x, hi.y)}) {
            data.Positions.push_back({k.x, k.y, 0});
            // The colour and weight channels carry shadow data: the centre's x, the top, the
            // centre's z and the radius, then the bottom and the height. All four corners hold the
            // same values, so interpolation leaves them constant across the rectangle.
            data.Colors.push_back({c.x, b.Max.y, c.z, radius});
            data.Weights.push_back({b.Min.y, b.Max.y - b.Min.y, 0, 0});
        }
        data.Indices.insert(data.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++_stats.BlobShadows;
    }
    if (data.Indices.empty() || !_blobMesh.Upload()) {
        return;
    }
    ShaderProgram* p = Program("internal/blob_shadow");
    if (!p) {
        return;
    }
    // Drawn into the scene colour through a framebuffer without the depth attachment, so the depth texture
    // can be read.
    if (_sceneColor.Framebuffer() == 0 || _sceneColor.Size() != _drawable) {
        _sceneColor.CreateColorView(_scene);
    }
    _sceneColor.Bind();
    glUseProgram(p->Handle());
    // This pass bypasses DrawItems, so it must record its program and forget the material, or the
    // next pass would trust a stale binding.
    _boundProgram = p;
    _boundMaterial = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.DepthTexture());
    glUniform1i(p->Uniform("uDepthTex"), 0);
    glUniformMatrix4fv(p->Uniform("uInverseViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(_f.ViewProjection)));
    glUniform2f(p->Uniform("uViewport"), static_cast<float>(_drawable.x), static_cast<float>(_drawable.y));
    glUniform4fv(p->Uniform("uShadowColor"), 1, glm::value_ptr(_settings.ShadowColor.ToVec4()));
    glUniform1f(p->Uniform("uReach"), reach);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Blends the shadow into the colour while the factors 0 and 1 keep the target's alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    int count = _blobMesh.Bind();
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    Count(count);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The colour view has no depth attachment, so the scene target is bound again for the casters
    // that come next.
    _scene.Bind();
}

void Renderer::DrawWorldPasses(Scene& scene, const Camera& camera) {
    if (_worldPasses.Empty()) {
        return;
    }
    _scene.Bind();
    const Transform& t = camera.GetTransform();
    WorldPassContext ctx{*this, scene, _batch, _stats};
    ctx.View = _f.View;
    ctx.Projection = _f.Projection;
    ctx.ViewProjection = _f.ViewProjection;
    ctx.CameraPosition = _f.CameraPosition;
    ctx.CameraRight = t.Right();
    ctx.CameraUp = t.Up();
    ctx.CameraForward = t.Forward();
    ctx.TargetPixels = _drawable;
    ctx.Time = _f.Time;
    // The first callback opens the shared batch with the camera's matrix and the second draws what
    // was queued, so a pass's quads are on the target before the next pass begins.
    _worldPasses.Run(
        ctx, "world pass", [this] { _batch.Begin(_f.ViewProjection, _drawable, 1.0f, true); },
        [this] {
            // Pending triangles have to be read before End draws the batch.
            _stats.Triangles += static_cast<int64_t>(_batch.PendingTriangles());
            _stats.DrawCalls += _batch.End();
            // A pass may have drawn with programs and states of its own.
            _scene.Bind();
            _boundProgram = nullptr;
            _boundMaterial = nullptr;
        });
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// With no attributes bound, the vertex shader has to derive its three corners from the vertex
// index. The caller must have set the program, its uniforms and the target.
void Renderer::DrawFullScreenTriangle() {
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);
}

void Renderer::DrawOutlines(const std::vector<DrawItem>& items) {
    std::vector<const DrawItem*> outlined;
    for (const DrawItem& item : items) {
        // Width decides whether an outline is drawn at all: at 0 the item is left out even if it
        // asks for a fill.
        if (item.TheOutline && item.InView && item.TheOutline->Width > 0) {
            outlined.push_back(&item);
        }
    }
    if (outlined.empty()) {
        return;
    }
    ShaderProgram* maskProgram = Program("internal/outline_mask");
    ShaderProgram* ringProgram = Program("internal/outline");
    if (!maskProgram || !ringProgram) {
        return;
    }
    if (_mask.Size() != _drawable || _mask.Framebuffer() == 0) {
        _mask.CreateSharingDepth(_drawable, _scene);
    }
    // 1. The mask: each outlined mesh's silhouette in its outline's colour, width in alpha; the meshes of one
    // outline make one shape, so the ring below goes around them together.
    _mask.Bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(maskProgram->Handle());
    _boundProgram = maskProgram;
    _boundMaterial = nullptr;
    glUniformMatrix4fv(maskProgram->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_f.ViewProjection));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The mesh may already be in the scene's depth. The negative offset pulls it slightly nearer,
    // so rounding does not make it fail the test against its own surface.
    glPolygonOffset(-1.0f, -4.0f);
    float maxWidth = 0, fill = 0;
    glm::vec2 lo(1e9f), hi(-1e9f);
    std::vector<const Outline*> drawn;
    for (const DrawItem* item : outlined) {
        const Outline& o = *item->TheOutline;
        float width = std::clamp(o.Width, 0.0f, 32.0f);
        maxWidth = std::max(maxWidth, width);
        // One ring draw serves all outlines, so its search radius and its fill are the largest
        // found; an outline with a smaller fill is therefore drawn with the largest one.
        fill = std::max(fill, std::clamp(o.FillOpacity, 0.0f, 1.0f));
        if (o.ShowThroughGeometry) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        // Scales a width of 0..32 pixels to 0..1 to fit the 8-bit alpha channel: 8 pixels are
        // stored as 0.25.
        glm::vec4 value(o.OutlineColor.r, o.OutlineColor.g, o.OutlineColor.b, width / 32.0f);
        glUniform4fv(maskProgram->Uniform("uOutline"), 1, glm::value_ptr(value));
        glUniformMatrix4fv(maskProgram->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item->Model));
        int count = item->TheMesh->Bind();
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        Count(count);
        // Counts outlines, not meshes: one outline over three meshes adds 1 to the statistics.
        if (std::find(drawn.begin(), drawn.end(), &o) == drawn.end()) {
            drawn.push_back(&o);
        }
        // The object's screen rectangle; a box reaching behind the camera covers the whole screen.
        const Bounds& b = item->WorldBounds;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner((i & 1) ? b.Max.x : b.Min.x, (i & 2) ? b.Max.y : b.Min.y,
                             (i & 4) ? b.Max.z : b.Min.z);
            glm::vec4 clip = _f.ViewProjection * glm::vec4(corner, 1.0f);
            if (clip.w <= 1e-4f) {
                // Later corners can only widen the rectangle through min and max, so the
                // full-screen cover set here holds for the rest of the loop.
                lo = glm::vec2(-1.0f);
                hi = glm::vec2(1.0f);
                continue;
            }
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    _stats.Outlines += static_cast<int>(drawn.size());

    // 2. The ring: grow the mask by each object's width around its silhouette, only inside its rectangle.
    _scene.Bind();
    glm::vec2 size(_drawable);
    // Maps -1..1 to pixels and pads for the ring: on a width of 1920, lo.x = 0 gives 960, and a
    // greatest width of 4 moves it to 954. The two spare pixels make up for the fraction that the
    // cut to int drops from the width.
    glm::ivec2 pixelLo = glm::ivec2(glm::floor((glm::clamp(lo, -1.0f, 1.0f) * 0.5f + 0.5f) * size)) -
                         glm::ivec2(static_cast<int>(maxWidth) + 2);
    glm::ivec2 pixelHi = glm::ivec2(glm::ceil((glm::clamp(hi, -1.0f, 1.0f) * 0.5f + 0.5f) * size)) +
                         glm::ivec2(static_cast<int>(maxWidth) + 2);
    pixelLo = glm::clamp(pixelLo, glm::ivec2(0), _drawable);
    pixelHi = glm::clamp(pixelHi, glm::ivec2(0), _drawable);
    if (pixelHi.x <= pixelLo.x || pixelHi.y <= pixelLo.y) {
        return;
    }
    // The triangle covers the whole screen, so the scissor box confines the costly ring search to
    // the pixels near the outlined objects.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixelLo.x, pixelLo.y, pixelHi.x - pixelLo.x, pixelHi.y - pixelLo.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(ringProgram->Handle());
    _boundProgram = ringProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _mask.ColorTexture());
    glUniform1i(ringProgram->Uniform("uMask"), 0);
    // Rounded up, so a width of 2.5 searches 3 pixels and the outer edge is not cut off.
    glUniform1i(ringProgram->Uniform("uRadius"), static_cast<int>(std::ceil(maxWidth)));
    glUniform1f(ringProgram->Uniform("uFill"), fill);
    glUniform2f(ringProgram->Uniform("uTexelSize"), 1.0f / size.x, 1.0f / size.y);
    DrawFullScreenTriangle();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Draws the source over the whole destination with the material's shader, or with the plain copy
// when there is no material. If the program is missing, it returns before touching the
// destination. Source and destination must not share a colour texture, since the one is sampled
// while the other is written.
void Renderer::Blit(const RenderTexture& source, RenderTarget& destination, const Material* material,
                    const ImageEffectContext* context) {
    ShaderProgram* p = material ? Program(material->Shader()) : Program("copy");
    if (!p) {
        return;
    }
    destination.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p->Handle());
    _boundProgram = p;
    _boundMaterial = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.ColorTexture());
    glUniform1i(p->Uniform("uMainTex"), 0);
    glActiveTexture(GL_TEXTURE1);
    // Without a context, the depth texture, matrices, camera position and time come from the
    // renderer's own current frame values.
    glBindTexture(GL_TEXTURE_2D, context ? context->DepthTexture : _scene.DepthTexture());
    glUniform1i(p->Uniform("uDepthTex"), 1);
    glm::mat4 inverse = context ? context->InverseViewProjection : glm::inverse(_f.ViewProjection);
    glUniformMatrix4fv(p->Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p->Uniform("uCameraPos"), 1,
                 glm::value_ptr(context ? context->CameraPosition : _f.CameraPosition));
    glUniform1f(p->Uniform("uTime"), context ? static_cast<float>(context->Time) : _f.Time);
    glm::vec2 size(source.Size());
    // The lower bound of 1 keeps a source of size 0 from dividing by zero.
    glUniform2f(p->Uniform("uTexelSize"), 1.0f / std::max(size.x, 1.0f), 1.0f / std::max(size.y, 1.0f));
    if (material) {
        // Material textures go after the two fixed units.
        const auto& params = p->Source().Params;
        const auto& values = material->Values();
        int unit = 2;
        for (size_t i = 0; i < params.size() && i < values.size(); ++i) {
            int location = p->ParamUniform(i);
            if (location < 0) {
                continue;
            }
            if (params[i].Type == ShaderParamType::Float) {
                glUniform1f(location, values[i].Vector.x);
            } else if (params[i].Type == ShaderParamType::Texture) {
                const Texture* t = values[i].TextureValue ? values[i].TextureValue
                                                          : &BuiltinTexture(params[i].DefaultTexture);
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, t->Handle());
                glUniform1i(location, unit++);
            } else if (params[i].Type == ShaderParamType::Matrix) {
                glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(values[i].Matrix));
            } else {
                glUniform4fv(location, 1, glm::value_ptr(values[i].Vector));
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
    DrawFullScreenTriangle();
}

// Copies the last presented picture back from GL, which waits until the drawing is finished, so it
// is slow for use in each frame. Before the first frame it returns an empty image.
Image Renderer::ReadFrame() const {
    if (!_lastFrame || _lastFrame->Framebuffer() == 0) {
        return {};
    }
    glm::ivec2 size = _lastFrame->Size();
    Image image(size.x, size.y);
    std::vector<uint8_t> rows(image.Pixels.size());
    glBindFramebuffer(GL_FRAMEBUFFER, _lastFrame->Framebuffer());
    // Rows are packed without padding, as the stride of four bytes a pixel below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures from the top.
    size_t stride = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // With a height of 4, picture row 0 comes from GL row 3 and picture row 3 from GL row 0.
        std::copy_n(&rows[(static_cast<size_t>(size.y - 1 - y)) * stride], stride, &image.Pixels[y * stride]);
    }
    // The frame is opaque on screen whatever blending left in its alpha.
    for (size_t i = 3; i < image.Pixels.size(); i += 4) {
        image.Pixels[i] = 255;
    }
    return image;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error, int downscale) const {
    // Reading goes through GL, so the renderer's context must be current on the calling thread.
    // The full-size picture is read first and shrunk afterwards, and one check then covers an
    // empty result of either step.
    Image image = ReadFrame().Downscaled(downscale);
    if (image.Empty()) {
        if (error) {
            *error = "nothing has been rendered yet";
        }
        return false;
    }
    return image.SavePng(path, error);
}

}  // namespace engine
