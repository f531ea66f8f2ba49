#pragma once
// The UI system of a scene: lays out the canvases, routes the pointer and the keys to buttons, sliders and
// joysticks before the game sees them, answers taps from scripts, and builds the triangles the overlay draws
// (screen canvases) and those a world pass draws into the 3D scene (world-space canvases).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/Object.h"

namespace engine {
class Scene;
class SceneObject;
class Input;
class Texture;
struct WorldPassContext;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class Button;
class Slider;
class Joystick;
class SpriteLibrary;

/// The textures a UI draw list refers to.
enum class UiTexture { Sprites, Glyphs };

/// The triangles of the UI in window pixels (y down), grouped into runs of one texture, in drawing order.
struct UiDrawList {
    /// Triangles of one texture; the run's indices count from its first vertex.
    struct Run {
        UiTexture Texture = UiTexture::Sprites;
        int Page = 0;
        size_t FirstVertex = 0;
        size_t VertexCount = 0;
        size_t FirstIndex = 0;
        size_t IndexCount = 0;
        /// The scissor of the run in window pixels (y down, X, Y = top-left); none = unclipped.
        std::optional<engine::Rect> Clip;
    };
    std::vector<BatchVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<Run> Runs;

    void Clear() {
        Vertices.clear();
        Indices.clear();
        Runs.clear();
    }
};

/// The scene's UI (a scene service; the "ui" engine module makes one for every engine). Pointer routing, hit
/// tests, DrawnAt and script taps concern screen canvases only: world-space canvases take no taps (a press on
/// one goes to the game, and CanTap refuses their elements).
class UiSystem {
public:
    /// Serves `scene`, reading `input` (the scene's Input service when null).
    explicit UiSystem(Scene& scene, Input* input = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The scene's UI system, or null.
    static UiSystem* Of(const Scene& scene);

    /// Window size in pixels (from the input).
    glm::vec2 WindowSize() const;
    SpriteLibrary& Sprites() { return *_sprites; }

    /// Lays out every canvas, screen and world.
    void UpdateLayout();
    /// The frame's pointer and key routing (step 1 of the frame, after the input's BeginFrame).
    void ProcessInput();

    /// The pointer is over a tap-catching UI element this frame.
    bool PointerOverUi() const { return _pointerOver; }
    /// The UI handles the pointer this frame (a press that began on the UI and is held, or ended this frame).
    bool PointerTakenByUi() const { return _pointerTaken; }

    /// The topmost tap-catching element at a window position (y down), or null.
    SceneObject* HitTest(glm::vec2 windowPixelsYDown);
    /// All visible tap-catching elements at a window position, topmost first.
    std::vector<SceneObject*> HitTestAll(glm::vec2 windowPixelsYDown);
    /// Every element that draws something at a window position (y down), tap-catching or not, topmost
    /// first: what a player sees there, and what covers what.
    std::vector<SceneObject*> DrawnAt(glm::vec2 windowPixelsYDown);

    /// A script may tap the object: it is active, under a canvas, visible, not covered at its centre and
    /// interactable; otherwise false and the reason in *why.
    bool CanTap(SceneObject& object, std::string* why = nullptr);
    /// Feeds a press and a release at the object's centre to the input (handled in the next frame's routing)
    /// when CanTap allows it.
    bool Tap(SceneObject& object, std::string* why = nullptr);

    /// The first active joystick in the scene, or null.
    Joystick* FirstJoystick();

    /// Builds the screen canvases' triangles for the window (layout first); world canvases are not in it.
    void BuildDrawList(UiDrawList& out);
    /// Draws a screen draw list into a begun batch, each run with its scissor, and leaves the batch
    /// unclipped; returns the number of texture runs.
    int Submit(const UiDrawList& list, QuadBatch& batch);
    /// The glyph atlas as a texture, refreshed when the font atlas changed (null without labels support).
    const Texture* GlyphTexture();

    /// Builds the world canvases' triangles in the scene's world (world canvases laid out first): canvases in
    /// SortingOrder, then far to near from `cameraPosition` by their rect's centre, each one's graphics in
    /// hierarchy order. Glyph runs carry UVs moved 2 along x, for WorldCanvasShader().
    void BuildWorldDrawList(const glm::vec3& cameraPosition, UiDrawList& out);
    /// Draws the world canvases with the frame's camera: the world pass the "ui" module adds to the renderer
    /// (order 400, after the world labels). Depth-tested against the scene without writing depth, blended.
    void DrawWorldCanvases(WorldPassContext& context);

private:
    void LayOutScreen();
    void LayOutWorld();
    // CanTap, also giving the window point a tap would land on.
    bool CheckTap(SceneObject& object, std::string* why, glm::vec2* centre);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Scene& _scene;
    Input* _input;
    std::unique_ptr<SpriteLibrary> _sprites;
    bool _pointerOver = false;
    bool _pointerTaken = false;
};

}  // namespace engine::ui
