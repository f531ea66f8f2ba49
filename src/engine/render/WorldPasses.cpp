/*
 * Draws particles, images and labels as quads over the scene, sorted far to near by object so that
 * they blend properly. Install makes one shared WorldPasses and gives the renderer a callback for
 * each draw method. Particles, images and inline label sprites are queued in the context's batch,
 * while glyphs go through the private _text batch, which has its own shader. The particle sprites
 * and the placeholder rectangle are computed on the CPU. DrawLabels works in two rounds, because
 * the font atlas may be uploaded only after the visible labels are laid out.
 */
#include "engine/render/WorldPasses.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"

namespace engine {
namespace {

// Glyph quads (through the 2D batch's vertex stage) read the font atlas's distance field. Outline quads carry
// their UVs shifted by 2 in x and read the field further out, so one batch draws outlines and glyphs with a
// single texture.
std::string WorldTextFragment() {
    return std::string(text::kAtlasFragmentSnippet) + R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    bool outline = vUV.x > 1.5;
    vec2 uv = outline ? vUV - vec2(2.0, 0.0) : vUV;
    float a = texture(uTexture, uv).a;
    float coverage = TextCoverage(outline ? a + 0.2 : a);
    if (coverage <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";
}

// Sorts far to near, so see-through quads blend over what lies behind them.
template <class T>
std::vector<std::pair<float, T*>> FarToNear(std::vector<T*> items, const glm::vec3& eye) {
    std::vector<std::pair<float, T*>> sorted;
    sorted.reserve(items.size());
    for (T* item : items) {
        glm::vec3 d = item->GetTransform().Position() - eye;
        // The squared distance sorts the same way as the distance and saves a square root. The
        // sort is stable, so objects equally far away keep the scene's order and do not swap from
        // frame to frame.
        sorted.emplace_back(glm::dot(d, d), item);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    return sorted;
}

}  // namespace

ShaderSource WorldTextShader() {
    return {"internal/world_text", ShaderKind::Internal, kQuadVertexSource, WorldTextFragment(), {}};
}

Image MakeParticleSprite(ParticleSprite sprite, int size) {
    // The colour is white even where alpha is 0. The shape lives in alpha alone, so the quad's
    // colour tints it and linear filtering brings in no dark fringe.
    Image image(size, size, Color{1, 1, 1, 0});
    float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // -1..1 across the picture, sampled at pixel centres.
            float u = (static_cast<float>(x) + 0.5f - half) / half;
            float v = (static_cast<float>(y) + 0.5f - half) / half;
            float r = std::sqrt(u * u + v * v);
            float a = 0;
            switch (sprite) {
                case ParticleSprite::Soft: {
                    // Falls smoothly to 0 at the rim: r = 0.5 gives k = 0.75 and alpha 0.5625, and
                    // the corners, where r is above 1, stay at 0.
                    float k = std::max(0.0f, 1.0f - r * r);
                    a = k * k;
                    break;
                }
                case ParticleSprite::Spark: {
                    // Long along x, thin across: a bright core fading to both tips.
                    float along = std::max(0.0f, 1.0f - u * u);
                    float across = std::exp(-v * v * 9.0f);
                    a = along * across;
                    break;
                }
                case ParticleSprite::Star: {
                    // Five points (one straight up) with rounded tips, and a faint glow around them.
                    float angle = std::atan2(u, -v);
                    // Folds the angle into one fifth of a turn, from -0.628 to 0.628, with 0 on
                    // the nearest point. Adding two pi first keeps the argument of fmod positive,
                    // since atan2 can return down to -pi. At angle 1.2566, the next point
                    // clockwise, the result is 0 again.
                    float sector =
                        std::fmod(angle + glm::two_pi<float>() + 0.6283185f, 1.2566371f) - 0.6283185f;
                    // The outline's radius for this direction: 0.42 + 0.5 = 0.92 on a point, where
                    // the cosine is 1, and 0.42 midway between two points, where it is 0. The
                    // sixth power narrows the points.
                    float edge = 0.42f + 0.5f * std::pow(std::cos(sector * 2.5f), 6.0f);
                    float body = 1.0f - glm::smoothstep(edge - 0.06f, edge + 0.02f, r);
                    float glow = 0.35f * std::max(0.0f, 1.0f - r) * std::max(0.0f, 1.0f - r);
                    a = std::max(body, glow);
                    break;
                }
            }
            image.Set(x, y, Color{1, 1, 1, std::clamp(a, 0.0f, 1.0f)});
        }
    }
    return image;
}

Image MakeRoundedRect(int size, float cornerFraction) {
    Image image(size, size, Color{1, 1, 1, 0});
    float s = static_cast<float>(size);
    // At least one pixel, so the division between inside and outside keeps a soft edge. With size
    // 64 and fraction 0.25 the radius is 16. The fraction must not exceed 0.5, or the lower bound
    // of the clamp below would pass the upper one.
    float radius = std::max(1.0f, s * cornerFraction);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The nearest point of the rectangle inset by the radius; the distance to it minus the
            // radius is the signed distance to the rounded edge. For size 64 and radius 16, pixel
            // (0, 0) lies about 5.9 outside and gets alpha 0, while pixel (0, 32) lies 0.5 inside
            // and gets 1.
            glm::vec2 inner = glm::clamp(p, glm::vec2(radius), glm::vec2(s - radius));
            float outside = glm::length(p - inner) - radius;  // < 0 inside the shape
            image.Set(x, y, Color{1, 1, 1, std::clamp(0.5f - outside, 0.0f, 1.0f)});
        }
    }
    return image;
}

WorldPasses::WorldPasses(Renderer& renderer) : _renderer(renderer) {
    TextureOptions clamp{TextureWrap::Clamp, TextureFilter::Linear, true};
    _soft.SetGenerator([] { return MakeParticleSprite(ParticleSprite::Soft); }, clamp);
    _spark.SetGenerator([] { return MakeParticleSprite(ParticleSprite::Spark); }, clamp);
    _star.SetGenerator([] { return MakeParticleSprite(ParticleSprite::Star); }, clamp);
    _rounded.SetGenerator([] { return MakeRoundedRect(); }, clamp);
    // The program is looked up by the name that WorldTextShader gives its source, so the two
    // strings must stay equal.
    _text.SetProgram(renderer.Program("internal/world_text"), renderer.BuiltinTexture("white").Handle());
}

void WorldPasses::Install(Renderer& renderer) {
    // Each callback holds a share of the object, so it lives as long as the renderer keeps one of
    // them. The object itself holds a plain reference to the renderer and must not outlive it.
    auto passes = std::make_shared<WorldPasses>(renderer);
    renderer.AddWorldPass("particles", 100, [passes](WorldPassContext& c) { passes->DrawParticles(c); });
    renderer.AddWorldPass("world images", 200, [passes](WorldPassContext& c) { passes->DrawImages(c); });
    renderer.AddWorldPass("world labels", 300, [passes](WorldPassContext& c) { passes->DrawLabels(c); });
}

const Texture& WorldPasses::SpriteTexture(ParticleSprite sprite) const {
    switch (sprite) {
        case ParticleSprite::Spark:
            return _spark;
        case ParticleSprite::Star:
            return _star;
        case ParticleSprite::Soft:
            break;
    }
    return _soft;
}

void WorldPasses::DrawParticles(WorldPassContext& ctx) {
    std::vector<ParticleSystem*> systems;
    for (ParticleSystem* p : ctx.TheScene.Each<ParticleSystem>()) {
        if (p->ParticleCount() > 0) {
            systems.push_back(p);
        }
    }
    if (systems.empty()) {
        return;
    }
    // Blended systems far to near; additive ones after them, grouped by sprite (their order does not show).
    auto sorted = FarToNear(systems, ctx.CameraPosition);
    // Both this partition and the sort below are stable: alpha-blended systems keep their
    // far-to-near order. Grouping the additive ones by sprite saves texture changes.
    auto additive = std::stable_partition(
        sorted.begin(), sorted.end(), [](const auto& s) { return s.second->Blend == ParticleBlend::Alpha; });
    std::stable_sort(additive, sorted.end(),
                     [](const auto& a, const auto& b) { return a.second->Sprite < b.second->Sprite; });

    const glm::vec3 right = ctx.CameraRight, up = ctx.CameraUp;
    for (const auto& [distance, system] : sorted) {
        ctx.Batch.SetTexture(&SpriteTexture(system->Sprite));
        ctx.Batch.SetAdditive(system->Blend == ParticleBlend::Additive);
        // Only whole systems are sorted; the particles inside one are drawn in the order in which
        // the system holds them.
        for (const Particle& p : system->Particles()) {
            float size = system->SizeOf(p);
            Color color = system->ColorOf(p);
            if (size <= 0.0f || color.a <= 0.002f) {
                continue;
            }
            glm::vec3 centre = system->WorldPosition(p);
            glm::vec3 axis, side;
            float halfLength, halfWidth;
            if (system->Sprite == ParticleSprite::Spark) {
                // A streak along the motion, a third of the size wide, turned about its axis towards the
                // eye: seen from the side it is long, seen head-on it shrinks to a dot.
                glm::vec3 v = system->WorldVelocity(p);
                float speed = glm::length(v);
                // A particle almost at rest has no usable direction, so the camera's right stands
                // in and the division by zero is avoided.
                axis = speed > 1e-4f ? v / speed : right;
                glm::vec3 toEye = ctx.CameraPosition - centre;
                // Perpendicular to both the motion and the line to the eye, so the streak shows
                // its broad face. The product vanishes when the particle moves straight along that
                // line, and then the camera's up is used.
                side = glm::cross(axis, toEye);
                float sideLength = glm::length(side);
                side = sideLength > 1e-6f ? side / sideLength : up;
                // With size 0.3, speed 4 and Stretch 0.1 the streak is 0.3 + 0.4 = 0.7 long, so
                // half is 0.35, and it is 0.1 wide.
                halfLength = 0.5f * (size + speed * system->Stretch);
                halfWidth = size / 6.0f;
            } else {
                float angle = glm::radians(p.Rotation);
                float c = std::cos(angle), s = std::sin(angle);
                // Turns the camera's right and up by the particle's rotation: at 90 degrees the
                // axis becomes up and the side becomes minus right.
                axis = c * right + s * up;
                side = -s * right + c * up;
                halfLength = halfWidth = size * 0.5f;
            }
            glm::vec3 a = axis * halfLength, b = side * halfWidth;
            const glm::vec3 corners[4] = {centre - a + b, centre + a + b, centre + a - b, centre - a - b};
            ctx.Batch.AddQuad(corners, color);
            ++ctx.Stats.Particles;
        }
    }
    // The images and labels share this batch and do not set the blend mode themselves, so it must
    // be put back here.
    ctx.Batch.SetAdditive(false);
}

void WorldPasses::DrawImages(WorldPassContext& ctx) {
    std::vector<WorldImage*> images;
    for (WorldImage* image : ctx.TheScene.Each<WorldImage>()) {
        images.push_back(image);
    }
    for (const auto& [distance, image] : FarToNear(images, ctx.CameraPosition)) {
        SpriteFrame frame;
        const Texture* texture = nullptr;  // a plain white quad
        Rect uv{0, 0, 1, 1};
        // A sprite that resolves brings its page and UVs. A named one that does not yet resolve
        // shows the rounded rectangle, and without a name the texture stays null.
        if (_renderer.ResolveSprite(image->Sprite, frame)) {
            texture = frame.Page;
            uv = frame.UV;
        } else if (!image->Sprite.empty()) {
            texture = &_rounded;
        }
        glm::vec3 corners[4];
        Rect quadUV;
        // Asked before the batch is touched, so a hidden image changes no texture and is not
        // counted.
        if (!image->BuildQuad(ctx.CameraRight, ctx.CameraUp, uv, corners, quadUV)) {
            continue;
        }
        ctx.Batch.SetTexture(texture);
        ctx.Batch.AddQuad(corners, image->Tint, quadUV);
        ++ctx.Stats.WorldImages;
    }
}

void WorldPasses::DrawLabels(WorldPassContext& ctx) {
    std::vector<WorldLabel*> labels;
    for (WorldLabel* label : ctx.TheScene.Each<WorldLabel>()) {
        // Empty or fully faded labels are dropped before sorting, which also spares them a layout.
        if (!label->Text.empty() && label->TextColor.a > 0.0f) {
            labels.push_back(label);
        }
    }
    if (labels.empty()) {
        return;
    }
    // Every layout first: it may add glyphs, and the atlas goes up once as it is after them.
    _quads.clear();
    for (const auto& [distance, label] : FarToNear(labels, ctx.CameraPosition)) {
        // Appends to _quads, so the quads of a far label, outlines included, come before those of
        // a nearer one.
        label->BuildQuads(ctx.CameraRight, ctx.CameraUp, _quads);
        ++ctx.Stats.WorldLabels;
    }
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    // The texture is uploaded again only when the atlas's version has moved on, not once per
    // frame.
    if (atlas.Version() != _fontVersion) {
        _font.SetImage(atlas.Pixels(), {TextureWrap::Clamp, TextureFilter::Linear, false});
        _fontVersion = atlas.Version();
    }
    _text.Begin(ctx.ViewProjection, ctx.TargetPixels, 1.0f, true);
    _text.SetTexture(&_font);
    for (const WorldTextQuad& q : _quads) {
        if (q.Sprite >= 0) {
            // Inline sprites go to the plain batch, drawn after the text.
            SpriteFrame frame;
            if (_renderer.ResolveSprite(InlineSpriteId(q.Sprite), frame)) {
                ctx.Batch.SetTexture(frame.Page);
                ctx.Batch.AddQuad(q.Corners, q.Tint, frame.UV);
            } else {
                ctx.Batch.SetTexture(&_rounded);
                ctx.Batch.AddQuad(q.Corners, q.Tint);
            }
            continue;
        }
        Rect uv = q.UV;
        if (q.Outline) {
            // The mark the shader looks for: a glyph at x 0.25 is sent as 2.25, above its limit of
            // 1.5, and shifted back there.
            uv.X += 2.0f;
        }
        _text.AddQuad(q.Corners, q.Tint, uv);
    }
    // Counted while the quads are still queued, so it must stay ahead of End.
    ctx.Stats.Triangles += static_cast<int64_t>(_text.PendingTriangles());
    ctx.Stats.DrawCalls += _text.End();
}

}  // namespace engine
