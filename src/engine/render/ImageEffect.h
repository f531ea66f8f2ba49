#pragma once
// Per-camera image effects: full-screen passes that run after the scene (and its outlines) is drawn, each
// reading the previous picture and writing the next. The scanner's sweep reconstructs world positions from
// the camera's depth texture through the context's inverse view-projection.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderTarget.h"

namespace engine {

class Renderer;

/// What an effect may read besides its source picture.
struct ImageEffectContext {
    Renderer* Render = nullptr;
    /// The camera's depth texture (depth-stencil, depth in .r, 0..1).
    unsigned DepthTexture = 0;
    /// glm::inverse(projection * worldToCamera): clip space back to world space.
    glm::mat4 InverseViewProjection{1.0f};
    glm::mat4 ViewProjection{1.0f};
    glm::vec3 CameraPosition{0.0f};
    float NearClip = 0.1f;
    float FarClip = 100.0f;
    /// Seconds since the renderer started (real time).
    double Time = 0;
};

/// A full-screen pass attached to a camera.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    /// Draws `source` (or whatever it likes) into `destination`.
    virtual void Render(const RenderTexture& source, RenderTarget& destination,
                        const ImageEffectContext& context) = 0;
    /// Effects that are off are skipped without a pass.
    bool Enabled = true;
};

}  // namespace engine
