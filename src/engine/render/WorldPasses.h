#pragma once
// The renderer's built-in world passes: particle systems, world images and world labels, drawn over the
// opaque scene with its depth. The sprites the particles use are made here on the CPU.

#include <cstdint>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldLabel.h"

namespace engine {

class Renderer;
struct WorldPassContext;

/// The particle sprites: a soft round puff, a spark (soft streak along x) and a five-point star.
Image MakeParticleSprite(ParticleSprite sprite, int size = 64);
/// A white rounded rectangle, what world images show until the sprite library answers.
Image MakeRoundedRect(int size = 64, float cornerFraction = 0.25f);
/// The world labels' shader (glyphs and outlines from the font atlas's distance field), one of the built-ins.
ShaderSource WorldTextShader();

/// State and drawing of the built-in world passes.
class WorldPasses {
public:
    explicit WorldPasses(Renderer& renderer);
    WorldPasses(const WorldPasses&) = delete;
    WorldPasses& operator=(const WorldPasses&) = delete;

    /// Adds the three passes to the renderer.
    static void Install(Renderer& renderer);

    void DrawParticles(WorldPassContext& ctx);
    void DrawImages(WorldPassContext& ctx);
    void DrawLabels(WorldPassContext& ctx);

private:
    const Texture& SpriteTexture(ParticleSprite sprite) const;

    Renderer& _renderer;
    Texture _soft, _spark, _star, _rounded;
    Texture _font;
    uint64_t _fontVersion = ~0ull;
    QuadBatch _text;
    std::vector<WorldTextQuad> _quads;
};

}  // namespace engine
