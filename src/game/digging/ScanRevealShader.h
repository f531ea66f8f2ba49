#pragma once
// The full-screen shader "scan_reveal" of the scanner's reveal (materials/scan_reveal in content).

namespace game {

/// Registers "scan_reveal" with the renderer's shaders; its parameters are "_Radius", "_OverlayEmission",
/// "_RevealOrigin", "_ViewProjectInverse" (set by the sensor and the camera effect), "_Fade", and the
/// authored look: "RingColor", "GlowColor", "RingWidth", "RippleSpacing".
void RegisterScanRevealShader();

}  // namespace game
