#pragma once
// Dear ImGui on the engine's own pieces: one ImGui context per console, fed from engine::Input (the pointer
// in window pixels), its font atlas kept as an engine texture and its draw lists drawn through the screen
// overlay's quad batch. Desktop GL backends do not run on our GL ES renderer, hence this one.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/console/PointerFeed.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine {
class Input;
struct OverlayContext;
}  // namespace engine

namespace engine::console {

/// Font of the panel: a TrueType file at a size in window pixels (ImGui's built-in font when it is missing).
struct FontChoice {
    std::string Path;
    float Pixels = 19.0f;
};

/// Makes an ImGui context current for a scope and puts the previous one back (several engines, each with
/// its console, may live in turn).
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context);
    ~CurrentContext();
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    ImGuiContext* _previous;
};

/// An ImGui context with our input feed, font texture and drawing.
class ImGuiBackend {
public:
    explicit ImGuiBackend(FontChoice font);
    ~ImGuiBackend();
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;

    /// Makes this context current and starts a frame for a window of `windowSize` window pixels with
    /// `pixelScale` drawable pixels each.
    void NewFrame(const Input& input, glm::vec2 windowSize, float pixelScale, float deltaSeconds);
    /// Ends the frame started by NewFrame; its triangles wait for Draw.
    void EndFrame();
    /// No frame this time (the panel is closed): Draw draws nothing and the pointer feed starts over.
    void SkipFrame();
    /// Draws the last ended frame into the overlay's batch, in window pixels.
    void Draw(OverlayContext& overlay);

    /// ImGui wants the pointer (it is over the panel or dragging in it); valid after NewFrame.
    bool WantsPointer() const;
    /// Triangles of the last ended frame.
    size_t FrameTriangles() const { return _frameIndices.size() / 3; }

    ImGuiContext* Context() const { return _context; }

private:
    void BuildFont(float pixelScale);
    void ClearFrame();
    void CollectDrawData(const ImDrawData& data);

    ImGuiContext* _context = nullptr;
    FontChoice _fontChoice;
    float _fontScale = 0;
    Texture _font;
    PointerFeed _pointer;

    // The last ended frame, kept apart from ImGui so a draw never sees a frame half-built.
    struct DrawCommand {
        Rect Clip;
        uintptr_t Texture = 0;
        size_t FirstIndex = 0, IndexCount = 0;
        uint32_t FirstVertex = 0, VertexCount = 0;
    };
    std::vector<BatchVertex> _frameVertices;
    std::vector<uint32_t> _frameIndices;
    std::vector<DrawCommand> _frameCommands;
};

}  // namespace engine::console
