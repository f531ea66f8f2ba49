/*
 * Keeps the GLSL sources of the engine's shaders in one registry, keyed by name, and turns a
 * source into complete vertex and fragment text. The first call that reaches the registry fills it
 * with the built-in shaders; later registrations add names or replace them, under a lock. A caller
 * looks a source up by name, then passes it to the two text functions, which put the version line
 * and the shared declarations of its kind in front of its own code. Compiling happens elsewhere:
 * nothing here touches the graphics context.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/render/WorldPasses.h"

namespace engine {

// Has no version line of its own, as ShaderVertexText puts one in front. The locations skip 1 so
// that position, UV and colour keep the numbers the surface shaders give them.
const char* const kQuadVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

namespace {

// Holds the sources behind shared pointers, so the map and the retired list can share one and its
// address stays the same when it moves between them.
struct Registry {
    // Held by the public registry functions while they read or change the members below; the
    // built-ins are filled in without it, under the once flag.
    std::mutex Lock;
    std::map<std::string, std::shared_ptr<ShaderSource>, std::less<>> Shaders;
    // Replaced sources stay alive: materials and programs may still point at them.
    std::vector<std::shared_ptr<ShaderSource>> Retired;
    // Goes up by one per RegisterShader call, replacements included. Filling in the built-ins
    // leaves it at 0.
    uint64_t Version = 0;
};

void AddBuiltinShaders(Registry& registry);

// The registry starts out with the built-in shaders.
Registry& Shaders() {
    // Other threads wait in call_once until the built-ins are in, so no caller sees a half-filled
    // registry. AddBuiltinShaders therefore writes to the registry it is given; going through
    // RegisterShader would enter this same once flag again and hang.
    static Registry registry;
    static std::once_flag builtins;
    std::call_once(builtins, [] { AddBuiltinShaders(registry); });
    return registry;
}

// Must come first in every shader, since GLSL ES accepts the version directive only at the start.
// The fragment stage has no default float precision, and sampler2D defaults to low precision, too
// coarse for reading depth.
const char* kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";

// Uniforms and helpers every surface shader shares (vertex and fragment stages both see them).
const char* kSurfaceCommon = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // linear, intensity applied
uniform vec3 uAmbientSky;    // linear
uniform vec3 uAmbientGround; // linear
uniform vec4 uToon;          // bands, edge softness, shadow floor, unused
uniform vec3 uFogColor;      // linear
uniform vec2 uFog;           // start, end distance (end <= start: no fog)
uniform float uTime;
)";

// Fixed locations let one vertex layout serve all surface shaders, whether or not a shader reads
// each input. A custom vertex text must use these names and not declare them again.
const char* kSurfaceVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWeights;
)";

// Used when a surface source gives no vertex text. The fragment texts normalise vNormal again,
// because interpolating between unit vectors shortens them.
const char* kSurfaceVertexStandard = R"(
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vWeights;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUV = aUV;
    vColor = aColor;
    vWeights = aWeights;
    gl_Position = uViewProj * world;
}
)";

// Lighting works in linear values, so colours go through ToLinear first and ToDisplay last. With 3
// bands, softness 0.08 and shadow floor 0.18, an N.L of 0.1 is past the first step and before the
// second: ToonRamp gives 0.5 and the sun counts 0.18 + 0.82 * 0.5 = 0.59. The 0.001 minimum keeps
// the smoothstep edges apart, as equal edges are undefined. Fog is squared, so halfway between
// start and end it covers only a quarter.
const char* kSurfaceFragmentHelpers = R"(
// Display to linear light and back with a gamma of 2: close to sRGB, and cheap on phones and in software.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// A soft banded ramp of N.L: 0 in shadow, 1 fully lit, with smooth steps between the bands.
float ToonRamp(float ndl) {
    float s = max(uToon.y, 0.001);
    if (uToon.x > 2.5) {
        float a = smoothstep(-0.15 - s, -0.15 + s, ndl);
        float b = smoothstep(0.35 - s, 0.35 + s, ndl);
        return 0.5 * a + 0.5 * b;
    }
    return smoothstep(0.05 - s, 0.05 + s, ndl);
}

// Hemispheric ambient plus the banded sun, and a rim on the lit side.
vec3 ToonLight(vec3 albedo, vec3 n, vec3 v, float rimStrength, float rimPower) {
    float ramp = mix(uToon.z, 1.0, ToonRamp(dot(n, uLightDir)));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = albedo * (ambient + uLightColor * ramp);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(rimPower, 0.5));
    c += rimStrength * rim * (0.4 + 0.6 * ramp) * (albedo * 0.5 + vec3(0.5)) * uLightColor;
    return c;
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    if (uFog.y <= uFog.x) {
        return c;
    }
    float f = clamp((distance(worldPos, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(c, uFogColor, f * f);
}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 get p = (0,0), (2,0) and (0,2), which become clip
// corners (-1,-1), (3,-1) and (-1,3). This one triangle covers the whole screen, and vUV runs from
// 0 to 1 over the visible part.
const char* kFullScreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Comes before every full-screen fragment, which must not declare these names again.
// WorldFromDepth maps UV and depth from 0..1 to clip space's -1..1, and the division by w undoes
// the perspective.
const char* kFullScreenFragmentCommon = R"(
in vec2 vUV;
uniform sampler2D uMainTex;
uniform sampler2D uDepthTex;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec2 uTexelSize;
// The world position seen at uv, from the camera's depth texture.
vec3 WorldFromDepth(vec2 uv) {
    float d = texture(uDepthTex, uv).r;
    vec4 w = uInverseViewProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return w.xyz / w.w;
}
)";

// ----------------------------------------------------------------------------------------------------------
// Built-in shaders

const char* kToonFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform float uTextureScale;
uniform float uRimStrength;
uniform float uRimPower;
uniform vec4 uEmission;
void main() {
    vec4 base = uColor * uTint * vColor * texture(uMainTexture, vUV * uTextureScale);
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 c = ToonLight(ToLinear(base.rgb), n, v, uRimStrength, uRimPower) + ToLinear(uEmission.rgb);
    fragColor = vec4(ToDisplay(ApplyFog(c, vWorldPos)), base.a);
}
)";

// The trip to linear and back is there for the fog, which is mixed in linear light; without fog
// the base colour comes out unchanged. Alpha is left out of both steps.
const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTexture;
void main() {
    vec4 base = uColor * uTint * vColor * texture(uMainTexture, vUV);
    fragColor = vec4(ToDisplay(ApplyFog(ToLinear(base.rgb), vWorldPos)), base.a);
}
)";

// Four ground layers blended by the vertex weights, each mapped from three sides (triplanar) so carved walls
// have no stretched texture; deep ground darkens towards DeepColor so holes read at a glance, and Relief
// shades slopes by how they face the sun (level ground keeps its colour). The tint's alpha fades the ground
// as a whole.
const char* kTerrainFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vWeights;
out vec4 fragColor;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uTint0;
uniform vec4 uTint1;
uniform vec4 uTint2;
uniform vec4 uTint3;
uniform float uTextureScale;
uniform float uDeepStart;
uniform float uDeepEnd;
uniform vec4 uDeepColor;
uniform float uRimStrength;
uniform float uRelief;

vec3 Triplanar(sampler2D t, vec3 p, vec3 w) {
    vec3 c = vec3(0.0);
    if (w.x > 0.01) c += texture(t, p.zy).rgb * w.x;
    if (w.y > 0.01) c += texture(t, p.xz).rgb * w.y;
    if (w.z > 0.01) c += texture(t, p.xy).rgb * w.z;
    return c;
}

void main() {
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 axes = pow(abs(n), vec3(4.0));
    axes /= max(axes.x + axes.y + axes.z, 0.0001);
    vec3 p = vWorldPos * uTextureScale;
    vec4 w = max(vWeights, vec4(0.0));
    float total = w.x + w.y + w.z + w.w;
    w = total > 0.0001 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
    vec3 albedo = vec3(0.0);
    if (w.x > 0.002) albedo += w.x * ToLinear(Triplanar(uLayer0, p, axes) * uTint0.rgb);
    if (w.y > 0.002) albedo += w.y * ToLinear(Triplanar(uLayer1, p, axes) * uTint1.rgb);
    if (w.z > 0.002) albedo += w.z * ToLinear(Triplanar(uLayer2, p, axes) * uTint2.rgb);
    if (w.w > 0.002) albedo += w.w * ToLinear(Triplanar(uLayer3, p, axes) * uTint3.rgb);
    albedo *= ToLinear(uTint.rgb);
    float deep = uDeepStart > uDeepEnd ? smoothstep(uDeepStart, uDeepEnd, vWorldPos.y) : 0.0;
    albedo = mix(albedo, albedo * ToLinear(uDeepColor.rgb), deep * uDeepColor.a);
    vec3 v = normalize(uCameraPos - vWorldPos);
    // Relief: slopes facing the sun more than level ground brighten, those facing away darken, smoothly,
    // so gentle hills and hollows read from above where the banded light alone would leave them flat.
    float relief = clamp(dot(n, uLightDir) / max(uLightDir.y, 0.2), 0.0, 1.25);
    albedo *= mix(1.0, relief, uRelief);
    vec3 c = ToonLight(albedo, n, v, uRimStrength, 3.0);
    fragColor = vec4(ToDisplay(ApplyFog(c, vWorldPos)), uTint.a);
}
)";

// Takes uMainTex and vUV from the shared full-screen text, so it works only with the FullScreen
// kind.
const char* kCopyFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUV);
}
)";

// A soft dark disc on whatever ground lies under an object, found through the depth of the scene drawn so
// far (everything but the shadow casters, which are drawn afterwards on top). Each blob is a screen
// rectangle around its footprint; every pixel inside that lies below the object's top is shaded by its
// horizontal distance from the object, fading with the drop below the object's bottom.
const char* kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;  // clip-space corner
layout(location = 3) in vec4 aColor;     // centre x, top y, centre z, radius
layout(location = 4) in vec4 aWeights;   // bottom y, height
flat out vec4 vBlob;
flat out vec2 vBottom;
void main() {
    vBlob = aColor;
    vBottom = aWeights.xy;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";
// A depth of 1 means nothing was drawn at that pixel, so there is no ground to shade. vBottom.y is
// the object's height, so drop minus it is the distance below the bottom: with top 2, height 2,
// reach 4 and ground at -1, drop is 3, the ground lies 1 below and fade is 0.75. The last
// smoothstep eases the shadow in just under the top, and its 0.01 keeps the edges apart for an
// object of no height.
const char* kBlobFragment = R"(
flat in vec4 vBlob;
flat in vec2 vBottom;
out vec4 fragColor;
uniform sampler2D uDepthTex;
uniform mat4 uInverseViewProj;
uniform vec2 uViewport;
uniform vec4 uShadowColor;
uniform float uReach;  // how far below the object the disc still falls
void main() {
    vec2 uv = gl_FragCoord.xy / uViewport;
    float d = texture(uDepthTex, uv).r;
    if (d >= 1.0) discard;
    vec4 w = uInverseViewProj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec3 p = w.xyz / w.w;
    float drop = vBlob.y - p.y;  // below the object's top
    if (drop <= 0.0) discard;
    float r = length(p.xz - vBlob.xz) / vBlob.w;
    float fade = 1.0 - clamp((drop - vBottom.y) / uReach, 0.0, 1.0);
    float a = (1.0 - smoothstep(0.3, 1.0, r)) * fade * smoothstep(0.0, 0.25 * vBottom.y + 0.01, drop);
    if (a <= 0.003) discard;
    fragColor = vec4(uShadowColor.rgb, a * uShadowColor.a);
}
)";

// The outline mask: the object's colour, and its width in the alpha (pixels / 32).
const char* kOutlineMaskVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";
// The outline shader multiplies the alpha by 32 again, so the factor must change in both. A
// 3-pixel width is stored as 0.09375; a pixel 3 away is then fully covered, and one 4 away not at
// all. An alpha of 0 means no object there, so a width of 0 draws nothing.
const char* kOutlineMaskFragment = R"(
out vec4 fragColor;
uniform vec4 uOutline;  // rgb colour, a width / 32
void main() {
    fragColor = uOutline;
}
)";

// Grows the mask by each object's width and draws the ring outside it; inside, an optional fill.
const char* kOutlineFragment = R"(
out vec4 fragColor;
uniform sampler2D uMask;
uniform int uRadius;
uniform float uFill;
void main() {
    vec4 centre = texture(uMask, vUV);
    if (centre.a > 0.0) {
        if (uFill <= 0.0) discard;
        fragColor = vec4(centre.rgb, uFill);
        return;
    }
    float best = 0.0;
    vec3 colour = vec3(0.0);
    for (int y = -uRadius; y <= uRadius; ++y) {
        for (int x = -uRadius; x <= uRadius; ++x) {
            vec4 s = texture(uMask, vUV + vec2(float(x), float(y)) * uTexelSize);
            if (s.a <= 0.0) continue;
            float d = length(vec2(float(x), float(y)));
            float cover = clamp(s.a * 32.0 - d + 1.0, 0.0, 1.0);
            if (cover > best) {
                best = cover;
                colour = s.rgb;
            }
        }
    }
    if (best <= 0.0) discard;
    fragColor = vec4(colour, best);
}
)";

// The 2D batch: texture times vertex colour.
const char* kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
}
)";

// The number sits in x; the last field, a texture name, stays empty for parameters that are not
// textures.
ShaderParam Float(std::string name, float v) {
    return {std::move(name), ShaderParamType::Float, glm::vec4(v, 0, 0, 0), ""};
}
ShaderParam ColorParam(std::string name, glm::vec4 v) {
    return {std::move(name), ShaderParamType::Color, v, ""};
}
// The fallback names a texture, such as the renderer's built-in "white" or "soil"; the numeric
// value stays zero.
ShaderParam TextureParam(std::string name, std::string fallback) {
    return {std::move(name), ShaderParamType::Texture, glm::vec4(0.0f), std::move(fallback)};
}

// Parameter names are the GLSL uniform names without the leading u ("RimPower" is uRimPower), so a
// rename has to be made in both places.
void AddBuiltinShaders(Registry& registry) {
    auto add = [&registry](ShaderSource source) {
        // Copied first, because the next line moves the source and its name away.
        std::string name = source.Name;
        registry.Shaders[name] = std::make_shared<ShaderSource>(std::move(source));
    };
    // The empty vertex text selects the standard surface vertex stage.
    add({"toon",
         ShaderKind::Surface,
         "",
         kToonFragment,
         {ColorParam("Color", {1, 1, 1, 1}), TextureParam("MainTexture", "white"),
          Float("TextureScale", 1.0f), Float("RimStrength", 0.25f), Float("RimPower", 3.0f),
          ColorParam("Emission", {0, 0, 0, 1})}});
    // Offers no texture scale, as its fragment samples the mesh UVs as they are.
    add({"unlit",
         ShaderKind::Surface,
         "",
         kUnlitFragment,
         {ColorParam("Color", {1, 1, 1, 1}), TextureParam("MainTexture", "white")}});
    // Layer0 to Layer3 follow the x, y, z and w of the vertex weights; a vertex without weights
    // falls back to Layer0. TextureScale multiplies world positions, so one texture width spans 1
    // / 0.35, about 2.9 units. With Relief at 0.7, a slope turned fully from the sun keeps 0.3 of
    // its albedo.
    add({"terrain",
         ShaderKind::Surface,
         "",
         kTerrainFragment,
         {TextureParam("Layer0", "soil"), TextureParam("Layer1", "dark_soil"), TextureParam("Layer2", "clay"),
          TextureParam("Layer3", "grass"), ColorParam("Tint0", {0.93f, 0.72f, 0.52f, 1}),
          ColorParam("Tint1", {0.78f, 0.56f, 0.40f, 1}), ColorParam("Tint2", {0.96f, 0.66f, 0.46f, 1}),
          ColorParam("Tint3", {0.62f, 0.86f, 0.42f, 1}), Float("TextureScale", 0.35f),
          Float("DeepStart", -0.5f), Float("DeepEnd", -4.0f),
          ColorParam("DeepColor", {0.55f, 0.42f, 0.40f, 0.75f}), Float("RimStrength", 0.0f),
          Float("Relief", 0.7f)}});
    add({"copy", ShaderKind::FullScreen, "", kCopyFragment, {}});
    // Internal shaders get only the version text in front, so they declare all their inputs and
    // uniforms themselves.
    add({"internal/blob_shadow", ShaderKind::Internal, kBlobVertex, kBlobFragment, {}});
    add({"internal/outline_mask", ShaderKind::Internal, kOutlineMaskVertex, kOutlineMaskFragment, {}});
    // FullScreen in spite of its name, since its fragment reads vUV and uTexelSize from the shared
    // text.
    add({"internal/outline", ShaderKind::FullScreen, "", kOutlineFragment, {}});
    add({"internal/quad", ShaderKind::Internal, kQuadVertexSource, kQuadFragment, {}});
    add(WorldTextShader());
}

}  // namespace

// Compares names exactly and in order, so the first of two equal names wins. The result points
// into Params and lasts only while that list is unchanged.
const ShaderParam* ShaderSource::FindParam(std::string_view name) const {
    for (const auto& p : Params) {
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Adds a shader, or replaces the one with the same name, built-ins included. Nothing is compiled
// here, so a faulty text goes unnoticed until it is used.
void RegisterShader(ShaderSource source) {
    Registry& r = Shaders();
    std::lock_guard lock(r.Lock);
    std::string name = source.Name;
    // Creates an empty entry for a new name, which is how the test below tells a new shader from a
    // replacement.
    auto& slot = r.Shaders[name];
    if (slot) {
        r.Retired.push_back(slot);
    }
    // Makes a new object instead of overwriting the old one, so earlier pointers keep their text
    // and the new source has its own address. Renderer keys its compiled programs by that address,
    // so a replacement does not match the old program.
    slot = std::make_shared<ShaderSource>(std::move(source));
    ++r.Version;
}

// The pointer may be used after the lock is released, since a replaced source is retired rather
// than freed. It then still shows the old text; look the name up again to get the new one.
const ShaderSource* FindShader(std::string_view name) {
    Registry& r = Shaders();
    std::lock_guard lock(r.Lock);
    auto it = r.Shaders.find(name);
    return it == r.Shaders.end() ? nullptr : it->second.get();
}

// Returns copies in alphabetical order, the order of the map.
std::vector<std::string> ShaderNames() {
    Registry& r = Shaders();
    std::lock_guard lock(r.Lock);
    std::vector<std::string> names;
    for (const auto& [name, s] : r.Shaders) {
        names.push_back(name);
    }
    return names;
}

// Lets a caller that kept the last value notice that shaders were registered since and look its
// sources up again.
uint64_t ShaderRegistryVersion() {
    Registry& r = Shaders();
    std::lock_guard lock(r.Lock);
    return r.Version;
}

// Joins the pieces in order of use: GLSL needs a name declared before it is read, so the shader's
// own text comes last.
std::string ShaderVertexText(const ShaderSource& s) {
    std::string text = kVersion;
    switch (s.Kind) {
        case ShaderKind::Surface:
            text += kSurfaceVertexInputs;
            text += kSurfaceCommon;
            // A custom vertex text must write the outputs its fragment reads, such as vWorldPos.
            // It can use the shared uniforms but not ToonLight and the other helpers, which only
            // the fragment stage gets.
            text += s.Vertex.empty() ? kSurfaceVertexStandard : s.Vertex;
            break;
        case ShaderKind::FullScreen:
            // The shared full-screen declarations go to the fragment only, so a custom vertex text
            // has to declare and write vUV itself.
            text += s.Vertex.empty() ? kFullScreenVertex : s.Vertex;
            break;
        case ShaderKind::Internal:
            // There is no fallback here: an Internal source must bring its own vertex text.
            text += s.Vertex;
            break;
    }
    return text;
}

// Must stay in step with ShaderVertexText, because the vertex outputs and the fragment inputs have
// to match for the program to link.
std::string ShaderFragmentText(const ShaderSource& s) {
    std::string text = kVersion;
    switch (s.Kind) {
        case ShaderKind::Surface:
            text += kSurfaceCommon;
            // Follows the shared uniforms, because the helpers read uToon, uFog and the light
            // colours.
            text += kSurfaceFragmentHelpers;
            break;
        case ShaderKind::FullScreen:
            text += kFullScreenFragmentCommon;
            break;
        case ShaderKind::Internal:
            break;
    }
    text += s.Fragment;
    return text;
}

}  // namespace engine
