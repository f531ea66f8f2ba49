/*
 * Holds the reveal's fragment shader as text and registers it with its parameters and their
 * defaults. Each pixel's distance from the origin drives an inside mask, a band, a crest and
 * ripples, which are mixed over the source picture in that order of brightness. An emission of 5
 * gives full strength, 2.5 half, and the fade scales that down to nothing at 1. With a radius of 4
 * and a ring width of 1.2, a point 3.4 away is 0.6 behind the front: its band is 0.5, which counts
 * as 0.19 in the mix because it is squared and weighted by 0.75.
 */
#include "game/digging/ScanRevealShader.h"

#include "engine/render/Shader.h"

namespace game {

namespace {

// Every pixel of the picture is put back in the world through the depth and the inverse view-projection;
// what lies within the radius of the origin (across the ground, heights ignored) glows faintly with ripples
// running outwards, and a bright band rides the radius. The sky and the far plane are left alone.
const char* kScanRevealFragment = R"(
out vec4 fragColor;
uniform float u_Radius;
uniform float u_OverlayEmission;
uniform vec4 u_RevealOrigin;
uniform mat4 u_ViewProjectInverse;
uniform float u_Fade;
uniform vec4 uRingColor;
uniform vec4 uGlowColor;
uniform float uRingWidth;
uniform float uRippleSpacing;

void main() {
    vec4 source = texture(uMainTex, vUV);
    float depth = texture(uDepthTex, vUV).r;
    if (depth >= 0.99999 || u_Radius <= 0.0 || u_OverlayEmission <= 0.0) {
        fragColor = source;
        return;
    }
    vec4 w = u_ViewProjectInverse * vec4(vUV * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec3 world = w.xyz / w.w;
    float d = distance(world.xz, u_RevealOrigin.xz);
    float strength = clamp(u_OverlayEmission / 5.0, 0.0, 1.0) * (1.0 - u_Fade);
    float inside = 1.0 - smoothstep(u_Radius - 0.04, u_Radius + 0.04, d);
    // The band: sharp at the front, trailing off behind it, with a bright crest on the front edge.
    float behind = u_Radius - d;
    float band = inside * (1.0 - smoothstep(0.0, uRingWidth, behind));
    float crest = 1.0 - smoothstep(0.0, 0.1, abs(behind));
    // Ripples behind the band, moving out with it, weaker towards the origin.
    float phase = fract((d - u_Radius) / max(uRippleSpacing, 0.01));
    float ripple = inside * smoothstep(0.8, 1.0, phase) * smoothstep(0.0, 1.0, d / max(u_Radius, 0.01));
    // Inside: the ground glows in the glow's colour; then the ripples and the band in the ring's colour, and
    // the crest brightest.
    vec3 lit = source.rgb + uGlowColor.rgb * uGlowColor.a * inside * strength;
    lit = mix(lit, uRingColor.rgb, clamp((ripple * 0.4 + band * band * 0.75) * strength, 0.0, 1.0));
    lit = mix(lit, mix(uRingColor.rgb, vec3(1.0), 0.6), clamp(crest * 0.8 * strength, 0.0, 1.0));
    fragColor = vec4(min(lit, vec3(1.0)), source.a);
}
)";

// Puts a float default into the x of the vec4 that a parameter entry keeps its default in; the
// other three parts stay zero.
engine::ShaderParam FloatParam(const char* name, float value) {
    return {name, engine::ShaderParamType::Float, glm::vec4(value, 0, 0, 0), ""};
}

}  // namespace

// Each parameter is named like its uniform without the leading "u", so a renamed uniform needs its
// entry renamed too. Radius and emission default to 0, and either one at 0 makes the shader return
// the source picture unchanged.
void RegisterScanRevealShader() {
    engine::RegisterShader(
        {"scan_reveal",
         engine::ShaderKind::FullScreen,
         "",
         kScanRevealFragment,
         {FloatParam("_Radius", 0),
          FloatParam("_OverlayEmission", 0),
          {"_RevealOrigin", engine::ShaderParamType::Vector, glm::vec4(0.0f), ""},
          {"_ViewProjectInverse", engine::ShaderParamType::Matrix, glm::vec4(0.0f), ""},
          FloatParam("_Fade", 0),
          {"RingColor", engine::ShaderParamType::Color, glm::vec4(0.4f, 0.95f, 1.0f, 1), ""},
          {"GlowColor", engine::ShaderParamType::Color, glm::vec4(0.2f, 0.7f, 1.0f, 0.18f), ""},
          FloatParam("RingWidth", 1.2f),
          FloatParam("RippleSpacing", 1.5f)}});
}

}  // namespace game
