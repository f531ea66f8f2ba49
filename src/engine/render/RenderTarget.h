#pragma once
// Where drawing goes: the window's own framebuffer or an offscreen render texture (a colour texture and,
// optionally, a depth-stencil texture that later passes can sample).

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

/// A framebuffer of a given size.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// The GL framebuffer name (0 = the window's).
    unsigned Framebuffer() const { return _framebuffer; }
    glm::ivec2 Size() const { return _size; }
    /// Binds the framebuffer and sets the viewport to all of it.
    void Bind() const;

protected:
    unsigned _framebuffer = 0;
    glm::ivec2 _size{0};
};

/// The window's framebuffer, with the size the window layer reports.
class ScreenTarget : public RenderTarget {
public:
    void SetSize(glm::ivec2 size) { _size = size; }
};

/// An offscreen colour (RGBA8) texture with an optional depth-stencil texture.
class RenderTexture : public RenderTarget {
public:
    RenderTexture() = default;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture() override;

    /// Makes (or remakes at a new size) the textures; false when the driver refuses the framebuffer.
    bool Create(glm::ivec2 size, bool withDepth);
    /// Shares another texture's depth-stencil instead of owning one (the outline mask tests against the
    /// scene's depth).
    bool CreateSharingDepth(glm::ivec2 size, const RenderTexture& depthSource);
    /// A framebuffer on another texture's colour alone (no depth), so a pass can draw into that picture
    /// while sampling its depth texture.
    bool CreateColorView(const RenderTexture& source);
    void Release();

    unsigned ColorTexture() const { return _color; }
    /// The depth-stencil texture (0 when made without depth).
    unsigned DepthTexture() const { return _depth; }

private:
    unsigned _color = 0;
    unsigned _depth = 0;
    bool _ownsDepth = false;
    bool _ownsColor = true;
    uint64_t _context = 0;
};

}  // namespace engine
