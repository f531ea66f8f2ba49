#pragma once
// Shaders by name: GLSL ES 3.00 sources and the parameters materials may set on them. The built-in ones
// ("toon", "unlit", "terrain", "copy") register themselves; the game registers its own (image effects such
// as the scanner sweep) before the renderer starts or at any time after.
//
// Surface shaders get the engine's scene prelude: vertex inputs at fixed locations (aPosition, aNormal, aUV,
// aColor, aWeights), uModel/uViewProj/uNormalMatrix/uTint, the light, ambient, fog and toon uniforms and the
// helpers ToLinear, ToDisplay, ToonLight and ApplyFog. An empty vertex source uses the standard one, which
// passes vWorldPos, vNormal, vUV, vColor and vWeights. Full-screen shaders get vUV, uMainTex (the source
// picture), uDepthTex, uInverseViewProj, uCameraPos, uTime, uTexelSize and WorldFromDepth(uv).
//
// A parameter "Color" is the uniform "uColor"; floats are float uniforms, vectors and colours vec4 (colours
// as authored, in display space), textures sampler2D, matrices mat4.

#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderKind { Surface, FullScreen, Internal };
enum class ShaderParamType { Float, Vector, Color, Texture, Matrix };

/// One parameter a material may set.
struct ShaderParam {
    std::string Name;
    ShaderParamType Type = ShaderParamType::Float;
    glm::vec4 Default{0.0f};
    /// For textures: the renderer's built-in texture used when the material sets none ("white", "black",
    /// "soil", "dark_soil", "clay", "grass", "checker", "noise").
    std::string DefaultTexture = "white";
};

/// A shader's sources and parameters.
struct ShaderSource {
    std::string Name;
    ShaderKind Kind = ShaderKind::Surface;
    std::string Vertex;  // body after the prelude; empty = the standard one for the kind
    std::string Fragment;
    std::vector<ShaderParam> Params;

    const ShaderParam* FindParam(std::string_view name) const;
};

/// Adds or replaces a shader by name.
void RegisterShader(ShaderSource source);
/// The shader with that name, or null.
const ShaderSource* FindShader(std::string_view name);
/// Every registered name, sorted.
std::vector<std::string> ShaderNames();
/// Counts registrations, so the renderer can compile shaders added after it started.
uint64_t ShaderRegistryVersion();

/// The vertex stage of the 2D batch: positions through uProjection, UV and vertex colour passed on as vUV
/// and vColor. Internal shaders that draw textured quads share it.
extern const char* const kQuadVertexSource;

/// The complete GLSL of a shader's stages, prelude included.
std::string ShaderVertexText(const ShaderSource& source);
std::string ShaderFragmentText(const ShaderSource& source);

}  // namespace engine
