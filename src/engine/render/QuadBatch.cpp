/*
 * Gathers triangles on the CPU and hands them to OpenGL in one go. Begin or BeginScreen empties
 * the lists and fixes the projection and target. The state setters only record values, and each
 * added shape files its indices under a command that matches the state at that moment. End uploads
 * one vertex and one index buffer and replays the commands in the order they were added, so later
 * shapes blend over earlier ones. The GL objects are created on the first End that draws and are
 * tied to the context current then.
 */
#include "engine/render/QuadBatch.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Image.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexLayout.h"

namespace engine {

// The first byte in memory is red on a little-endian machine, as the four-byte colour attribute in
// End reads it. Bytes 255, 0, 0, 255 give 0xFF0000FF.
uint32_t PackColor(const Color& c) {
    glm::u8vec4 b = ToBytes(c);
    return static_cast<uint32_t>(b.x) | static_cast<uint32_t>(b.y) << 8 | static_cast<uint32_t>(b.z) << 16 |
           static_cast<uint32_t>(b.w) << 24;
}

// Without a texture the divisor is 1, so the numbers are stored as given. In a 128 pixel wide
// texture X = 16 becomes 0.125. A name added twice keeps the later region.
void TextureAtlas::Add(const std::string& name, Rect pixels) {
    float w = _texture ? static_cast<float>(std::max(_texture->Width(), 1)) : 1.0f;
    float h = _texture ? static_cast<float>(std::max(_texture->Height(), 1)) : 1.0f;
    _regions[name] = {pixels.X / w, pixels.Y / h, pixels.Width / w, pixels.Height / h};
}

std::optional<Rect> TextureAtlas::Find(const std::string& name) const {
    auto it = _regions.find(name);
    if (it == _regions.end()) {
        return std::nullopt;
    }
    return it->second;
}

QuadBatch::QuadBatch() = default;

QuadBatch::~QuadBatch() {
    // GL names mean something only in the context that made them; deleting them under another one
    // could destroy unrelated objects.
    if (_vao != 0 && _context == gl::CurrentContext()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
}

// The program is kept as a bare pointer, so it must outlive each End that draws with it.
void QuadBatch::SetProgram(const ShaderProgram* program, unsigned whiteTexture) {
    _program = program;
    _white = whiteTexture;
}

void QuadBatch::Begin(const glm::mat4& projection, glm::ivec2 targetPixels, float pixelScale,
                      bool depthTest) {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    ResetState();
    _projection = projection;
    _target = targetPixels;
    _pixelScale = pixelScale;
    _depthTest = depthTest;
}

void QuadBatch::BeginScreen(glm::vec2 size, glm::ivec2 targetPixels) {
    // At least one unit per side avoids dividing by zero below. The scale comes from the heights
    // alone: a 720 high canvas on 1080 pixels gives 1.5.
    glm::vec2 s = glm::max(size, glm::vec2(1.0f));
    float scale = static_cast<float>(targetPixels.y) / s.y;
    Begin(glm::ortho(0.0f, s.x, s.y, 0.0f, -1.0f, 1.0f), targetPixels, scale, false);
}

void QuadBatch::ResetState() {
    _texture = 0;
    _scissor.reset();
    _additive = false;
}

// Only the GL name is stored, so the texture must still exist when End draws.
void QuadBatch::SetTexture(const Texture* texture) {
    _texture = texture ? texture->Handle() : 0;
}

void QuadBatch::SetTextureHandle(unsigned handle) {
    _texture = handle;
}

void QuadBatch::SetScissor(std::optional<Rect> rect) {
    _scissor = rect;
}

// Compares with the last command only, since joining an earlier one would change the drawing
// order. Switching state back and forth without adding triangles therefore opens no command. The
// reference holds until the next command is appended.
QuadBatch::Command& QuadBatch::Current() {
    auto sameScissor = [](const std::optional<Rect>& a, const std::optional<Rect>& b) {
        if (a.has_value() != b.has_value()) {
            return false;
        }
        return !a || (a->X == b->X && a->Y == b->Y && a->Width == b->Width && a->Height == b->Height);
    };
    if (_commands.empty() || _commands.back().Texture != _texture || _commands.back().Additive != _additive ||
        !sameScissor(_commands.back().Scissor, _scissor)) {
        _commands.push_back({_texture, _scissor, _indices.size(), 0, _additive});
    }
    return _commands.back();
}

void QuadBatch::AddQuad(const Rect& r, const Color& color, const Rect& uv) {
    glm::vec3 corners[4] = {
        {r.X, r.Y, 0}, {r.X + r.Width, r.Y, 0}, {r.X + r.Width, r.Y + r.Height, 0}, {r.X, r.Y + r.Height, 0}};
    AddQuad(corners, color, uv);
}

void QuadBatch::AddQuad(const glm::vec3 corners[4], const Color& color, const Rect& uv) {
    uint32_t c = PackColor(color);
    BatchVertex v[4] = {{corners[0], {uv.X, uv.Y}, c},
                        {corners[1], {uv.X + uv.Width, uv.Y}, c},
                        {corners[2], {uv.X + uv.Width, uv.Y + uv.Height}, c},
                        {corners[3], {uv.X, uv.Y + uv.Height}, c}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, indices, 6);
}

void QuadBatch::AddTriangles(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices,
                             size_t indexCount) {
    // Must come before the indices are appended, because a new command takes the current index
    // count as its start.
    Command& cmd = Current();
    uint32_t base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        // Shifts the caller's local indices past the vertices already stored: a second quad's 0,
        // 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
        _indices.push_back(base + indices[i]);
    }
    cmd.IndexCount += indexCount;
}

int QuadBatch::End() {
    if (_indices.empty() || !_program || gl::CurrentContext() == 0) {
        _vertices.clear();
        _indices.clear();
        _commands.clear();
        return 0;
    }
    if (_context != gl::CurrentContext()) {
        // The old names are dropped without deletion, as a delete call would act on the new
        // context.
        _vao = _vbo = _ibo = 0;
        _context = gl::CurrentContext();
    }
    if (_vao == 0) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The vertex array remembers this index buffer binding, so binding the array later is
        // enough. The GL_ARRAY_BUFFER binding isn't part of it and is made again before each
        // upload.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        GLsizei stride = sizeof(BatchVertex);
        glEnableVertexAttribArray(kAttributePosition);
        glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(BatchVertex, Position)));
        glEnableVertexAttribArray(kAttributeUV);
        glVertexAttribPointer(kAttributeUV, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(BatchVertex, UV)));
        glEnableVertexAttribArray(kAttributeColor);
        glVertexAttribPointer(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(BatchVertex, Color)));
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(BatchVertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                 _indices.data(), GL_STREAM_DRAW);

    glUseProgram(_program->Handle());
    glUniformMatrix4fv(_program->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(_projection));
    glUniform1i(_program->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    // Quads test against the scene's depth when asked but never write it, so overlapping
    // translucent quads don't cut each other out.
    glDepthMask(GL_FALSE);
    if (_depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glEnable(GL_BLEND);
    int calls = 0;
    for (const Command& cmd : _commands) {
        if (cmd.IndexCount == 0) {
            continue;
        }
        if (cmd.Scissor) {
            // Scissor boxes count from the bottom left of the target in pixels.
            const Rect& r = *cmd.Scissor;
            // With a scale of 1.5, a 1080 pixel high target, Y = 101 and Height = 50, the top is
            // 151 and h is 75, so y is 1080 - 151 - 75 = 854.
            int x = static_cast<int>(std::floor(r.X * _pixelScale));
            int w = static_cast<int>(std::ceil(r.Width * _pixelScale));
            int h = static_cast<int>(std::ceil(r.Height * _pixelScale));
            int y = _target.y - static_cast<int>(std::floor(r.Y * _pixelScale)) - h;
            glEnable(GL_SCISSOR_TEST);
            // A negative size is a GL error; zero clips everything instead.
            glScissor(x, y, std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (cmd.Additive) {
            // Leaves the target's alpha untouched, while the blend below accumulates coverage: 0.5
            // over 0.5 gives 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, cmd.Texture ? cmd.Texture : _white);
        // The offset is in bytes: first index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(cmd.FirstIndex * sizeof(uint32_t)));
        ++calls;
    }
    // Scissor and depth mask also limit glClear, so both are put back; blending, culling and the
    // depth test stay as set above.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    return calls;
}

}  // namespace engine
