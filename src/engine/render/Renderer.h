#pragma once
// The renderer: draws a scene with its highest-priority camera into offscreen textures (colour and a depth
// texture that image effects may read), adds blob shadows (soft discs on the ground found through the depth),
// outlines, terrain chunks, the world passes (particles, world-space labels and images: drawn over the opaque
// scene with its depth), the camera's image effects and the screen overlays (UI), then presents the picture
// to the window. It only reads the scene.
//
// It needs a current GL ES 3.0 context; headless runs have none, and nothing in the game may depend on one.

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PassList.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;
class MeshRenderer;
class Outline;
class ShaderProgram;
class Renderer;

/// What a screen overlay draws with.
struct OverlayContext {
    Renderer& Render;
    /// Begun in window pixels (y down, as the pointer reports); each overlay gets it white, unclipped and
    /// blended, and End is called after the last overlay.
    QuadBatch& Batch;
    glm::vec2 WindowSize;
    glm::ivec2 DrawablePixels;
    /// Drawable pixels per window pixel (2 on a high-DPI screen).
    float PixelScale = 1.0f;
    double Time = 0;
};

/// What a world pass draws with: the frame's camera, and a batch begun with its view-projection that tests
/// against the scene's depth without writing it (End is called after the pass). The pass draws into the
/// framebuffer that holds that depth, so it must not sample the depth texture.
struct WorldPassContext {
    Renderer& Render;
    Scene& TheScene;
    QuadBatch& Batch;
    FrameStats& Stats;
    glm::mat4 View{1.0f}, Projection{1.0f}, ViewProjection{1.0f};
    glm::vec3 CameraPosition{0.0f};
    glm::vec3 CameraRight{1, 0, 0}, CameraUp{0, 1, 0}, CameraForward{0, 0, 1};
    glm::ivec2 TargetPixels{0};
    double Time = 0;
};

/// Where a sprite lies: its atlas page and UVs (X, Y = top left).
struct SpriteFrame {
    const Texture* Page = nullptr;
    Rect UV{0, 0, 1, 1};
};
/// Finds a sprite by id; false when there is no such sprite.
using SpriteResolver = std::function<bool(std::string_view id, SpriteFrame& out)>;

/// Draws scenes into the window.
class Renderer {
public:
    /// Starts the renderer on the current GL context and compiles the registered shaders; null (and *error)
    /// when there is no usable context or a built-in shader does not compile.
    static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The drawable size in pixels and the window size the pointer and the overlays use (0 = the same).
    void SetOutputSize(glm::ivec2 drawablePixels, glm::vec2 windowSize = {0, 0});
    glm::ivec2 OutputSize() const { return _drawable; }

    /// Renders a frame of the scene and presents it to the window framebuffer.
    void Render(Scene& scene);

    RenderSettings& Settings() { return _settings; }
    /// Copies a content RenderSettings document.
    void ApplySettings(const RenderSettings& settings);

    /// Adds a screen overlay drawn after the image effects, lower order first; returns its id.
    int AddOverlay(std::string name, int order, std::function<void(OverlayContext&)> draw);
    void RemoveOverlay(int id);

    /// Adds a pass drawn after the opaque scene and before the image effects, lower order first; returns
    /// its id. The built-in passes draw particles (order 100), world images (200) and world labels (300).
    int AddWorldPass(std::string name, int order, std::function<void(WorldPassContext&)> draw);
    void RemoveWorldPass(int id);

    /// Sets how world images and inline label sprites find their pictures (the UI's sprite library sets it).
    void SetSpriteResolver(SpriteResolver resolver) { _spriteResolver = std::move(resolver); }
    /// The sprite of an id through the resolver; false when there is no resolver or no such sprite.
    bool ResolveSprite(std::string_view id, SpriteFrame& out) const;

    /// Draws a full-screen pass of `material` (a full-screen shader, "copy" when null) reading `source`
    /// into `destination`; effects call it from Render.
    void Blit(const RenderTexture& source, RenderTarget& destination, const Material* material = nullptr,
              const ImageEffectContext* context = nullptr);

    /// The scene pass's picture and depth texture (valid after a Render).
    const RenderTexture& SceneTexture() const { return _scene; }
    unsigned DepthTexture() const { return _scene.DepthTexture(); }

    /// The last presented frame, rows from the top (empty before the first Render).
    Image ReadFrame() const;
    /// Writes the last presented frame as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr, int downscale = 1) const;

    const FrameStats& Stats() const { return _stats; }
    /// A texture the renderer makes at start: "white", "black", "checker", "noise", "soil", "dark_soil",
    /// "clay", "grass" (white for any other name).
    const Texture& BuiltinTexture(std::string_view name) const;
    /// The material of renderers that name none: white toon.
    const Material& DefaultMaterial() const { return _defaultMaterial; }
    /// The material of terrain renderers that name none: the terrain shader, both sides drawn.
    const Material& DefaultTerrainMaterial() const { return _terrainMaterial; }
    /// The compiled program of a registered shader (compiled on first use), or null when it does not compile.
    ShaderProgram* Program(std::string_view shaderName);

private:
    struct DrawItem;

    Renderer() = default;
    bool Start(std::string* error);
    ShaderProgram* Program(const ShaderSource& source);
    void EnsureTargets();
    void SetFrameUniforms(ShaderProgram& p);
    void ApplyMaterial(ShaderProgram& p, const Material& m);
    Camera* PickCamera(Scene& scene);
    void ClearSceneTarget(const Camera* camera);
    void SetFrameFromCamera(Scene& scene, const Camera& camera);
    void GatherOutlinedRenderers(Scene& scene);
    void GatherDrawItems(Scene& scene);
    void DrawScene(Scene& scene, const Camera& camera);
    const RenderTexture* RunImageEffects(const Camera& camera);
    void DrawOverlays(const RenderTexture& final);
    void Present(const RenderTexture& final);
    void DrawItems(std::vector<DrawItem>& items, bool transparent, bool casters);
    void DrawBlobShadows(const std::vector<DrawItem>& items);
    void DrawOutlines(const std::vector<DrawItem>& items);
    void DrawWorldPasses(Scene& scene, const Camera& camera);
    void DrawFullScreenTriangle();
    void Count(int indexCount);

    uint64_t _context = 0;
    glm::ivec2 _drawable{540, 960};
    glm::vec2 _window{540, 960};
    ScreenTarget _screen;
    RenderTexture _scene;
    RenderTexture _sceneColor;  // the scene's colour without its depth, for passes that read the depth
    RenderTexture _mask;
    RenderTexture _effects[2];
    const RenderTexture* _lastFrame = nullptr;
    unsigned _emptyVao = 0;
    std::vector<DrawItem> _drawItems;  // this frame's, kept so a frame allocates none
    // This frame's outlined mesh renderers and the outline each is drawn in.
    std::unordered_map<const MeshRenderer*, const Outline*> _outlineOf;

    std::unordered_map<const ShaderSource*, std::unique_ptr<ShaderProgram>> _programs;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> _builtinTextures;
    Material _defaultMaterial;
    Material _terrainMaterial{"terrain"};
    Mesh _blobMesh{MeshUsage::Dynamic};
    QuadBatch _batch;
    PassList<OverlayContext> _overlays;
    PassList<WorldPassContext> _worldPasses;
    SpriteResolver _spriteResolver;

    RenderSettings _settings;
    FrameStats _stats;
    uint64_t _frame = 0;
    double _startTime = 0;

    // This frame's camera and light, shared by every program.
    struct FrameData {
        glm::mat4 View{1.0f}, Projection{1.0f}, ViewProjection{1.0f};
        glm::vec3 CameraPosition{0.0f};
        glm::vec3 LightDirection{0, 1, 0};
        glm::vec3 LightColor{1.0f};
        glm::vec3 AmbientSky{0.5f}, AmbientGround{0.5f};
        glm::vec3 FogColor{1.0f};
        glm::vec2 Fog{0.0f};
        glm::vec4 Toon{3, 0.08f, 0.18f, 0};
        float NearClip = 0.1f, FarClip = 100.0f;
        float Time = 0;
    } _f;
    const ShaderProgram* _boundProgram = nullptr;
    const Material* _boundMaterial = nullptr;
};

}  // namespace engine
