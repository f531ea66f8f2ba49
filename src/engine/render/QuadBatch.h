#pragma once
// A batch of textured, coloured triangles drawn in as few calls as the textures and scissor changes allow.
// The screen overlay uses it in window pixels (y down); since positions are 3D and the projection is given
// at Begin, the same batch draws world-space quads (labels, icons) with the camera's view-projection.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

class Texture;
class ShaderProgram;

/// One vertex of the batch; Color is RGBA8 packed as r | g << 8 | b << 16 | a << 24.
struct BatchVertex {
    glm::vec3 Position{0.0f};
    glm::vec2 UV{0.0f};
    uint32_t Color = 0xFFFFFFFFu;
};

/// Packs a colour for BatchVertex.
uint32_t PackColor(const Color& c);

/// Named regions of one texture, in UVs.
class TextureAtlas {
public:
    explicit TextureAtlas(const Texture* texture = nullptr) : _texture(texture) {}
    const Texture* GetTexture() const { return _texture; }
    /// Adds a region given in the texture's pixels.
    void Add(const std::string& name, Rect pixels);
    /// The region's UVs (x, y = top left), or nothing.
    std::optional<Rect> Find(const std::string& name) const;

private:
    const Texture* _texture;
    std::map<std::string, Rect> _regions;
};

/// Collects triangles between Begin and End, then draws them.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Starts a batch for a target of `targetPixels` with a projection for the positions. `pixelScale` turns
    /// scissor rectangles given in the projection's units into target pixels (high-DPI windows).
    void Begin(const glm::mat4& projection, glm::ivec2 targetPixels, float pixelScale = 1.0f,
               bool depthTest = false);
    /// Starts a batch in pixel coordinates, y down, of a `size` canvas mapped onto `targetPixels`.
    void BeginScreen(glm::vec2 size, glm::ivec2 targetPixels);

    /// The texture of the following triangles (null = plain white).
    void SetTexture(const Texture* texture);
    /// A raw GL texture name (ImGui's font atlas, a render texture).
    void SetTextureHandle(unsigned handle);
    /// Clips the following triangles to a rectangle in the projection's units; nothing = no clipping.
    void SetScissor(std::optional<Rect> rect);
    /// Adds the following triangles' colour onto the target (glows, sparks) instead of blending over it.
    void SetAdditive(bool additive) { _additive = additive; }
    /// Back to plain triangles: white, unclipped and blended over the target.
    void ResetState();

    /// A rectangle with a UV rectangle (default the whole texture) and a colour.
    void AddQuad(const Rect& rect, const Color& color, const Rect& uv = {0, 0, 1, 1});
    /// A quad from four corners (top left, top right, bottom right, bottom left), for world-space quads.
    void AddQuad(const glm::vec3 corners[4], const Color& color, const Rect& uv = {0, 0, 1, 1});
    /// Raw triangles; indices refer to `vertices`.
    void AddTriangles(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices,
                      size_t indexCount);

    /// Draws everything added since Begin; returns the number of draw calls.
    int End();
    size_t PendingTriangles() const { return _indices.size() / 3; }

    /// The shader the batch draws with (set by the renderer).
    void SetProgram(const ShaderProgram* program, unsigned whiteTexture);

private:
    struct Command {
        unsigned Texture = 0;
        std::optional<Rect> Scissor;
        size_t FirstIndex = 0;
        size_t IndexCount = 0;
        bool Additive = false;
    };
    Command& Current();

    std::vector<BatchVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Command> _commands;
    unsigned _texture = 0;
    std::optional<Rect> _scissor;
    bool _additive = false;
    glm::mat4 _projection{1.0f};
    glm::ivec2 _target{0};
    float _pixelScale = 1.0f;
    bool _depthTest = false;
    const ShaderProgram* _program = nullptr;
    unsigned _white = 0;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    uint64_t _context = 0;
};

}  // namespace engine
