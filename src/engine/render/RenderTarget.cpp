/*
 * Manages framebuffers and the textures attached to them. The three Create methods first Release
 * what the object held, then record the current context and build a framebuffer; the ownership
 * flags tell Release which textures to delete and which are borrowed. Each returns whether the
 * framebuffer is complete and leaves framebuffer 0 bound, so call Bind before drawing.
 */
#include "engine/render/RenderTarget.h"

#include <glm/common.hpp>

#include "engine/render/Gl.h"

namespace engine {

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport is context state, not part of the framebuffer, so it has to follow each switch
    // of target.
    glViewport(0, 0, _size.x, _size.y);
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Release() {
    // Under another context the names are dropped without deleting, since there they could refer
    // to other objects.
    if (_context != 0 && _context == gl::CurrentContext()) {
        if (_framebuffer) {
            glDeleteFramebuffers(1, &_framebuffer);
        }
        if (_color && _ownsColor) {
            glDeleteTextures(1, &_color);
        }
        if (_depth && _ownsDepth) {
            glDeleteTextures(1, &_depth);
        }
    }
    // Resetting the names and flags makes a second Release harmless and lets the object be created
    // again.
    _framebuffer = _color = _depth = 0;
    _ownsDepth = false;
    _ownsColor = true;
    _size = {0, 0};
    _context = 0;
}

namespace {

GLuint MakeTexture(GLint internalFormat, GLenum format, GLenum type, glm::ivec2 size, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, size.x, size.y, 0, format, type, nullptr);
    // GL's default minifying filter expects mipmaps; with just level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

bool RenderTexture::Create(glm::ivec2 size, bool withDepth) {
    Release();
    _context = gl::CurrentContext();
    // Zero or negative sizes become 1, so a collapsed window still gets a valid texture.
    _size = glm::max(size, glm::ivec2(1));
    _color = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, _size, GL_LINEAR);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    if (withDepth) {
        _depth = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, _size, GL_NEAREST);
        _ownsDepth = true;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Wraps the source's colour texture in a second framebuffer without its depth. The texture stays
// the source's, so the source must outlive this view and not be recreated while the view is in
// use.
bool RenderTexture::CreateColorView(const RenderTexture& source) {
    Release();
    _context = gl::CurrentContext();
    _size = source.Size();
    _color = source.ColorTexture();
    _ownsColor = false;
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool RenderTexture::CreateSharingDepth(glm::ivec2 size, const RenderTexture& depthSource) {
    // Built without depth first; the borrowed depth texture is attached afterwards and
    // completeness is checked again.
    if (!Create(size, false)) {
        return false;
    }
    _depth = depthSource.DepthTexture();
    // Release must leave this texture to depthSource, which has to keep it alive meanwhile.
    _ownsDepth = false;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace engine
