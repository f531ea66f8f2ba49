#pragma once
// The shovel's diggable over the run-time terrain: brush sizes clamped to [minShovelSize, maxShovelSize], the
// visible shovel and its ground marker scaled with the brush, and every frame while a dig is wanted a probe
// straight down onto the underground layer that carves a half-sphere of the brush's size where it lands
// (tried again next frame on a miss). Keys P and K persist and delete the kit's stored terrain.

#include "engine/input/Key.h"
#include "engine/scene/Object.h"
#include "engine/terrain/VoxelTerrain.h"
#include "game/digging/DiggableBase.h"

namespace engine::terrain {
class TerrainKitRuntime;
}

namespace game {

class TerrainDiggable : public DiggableBase {
public:
    bool editAsynchronously = true;
    engine::terrain::ActionType action = engine::terrain::ActionType::Dig;
    /// The visible shovel model, scaled with the brush.
    engine::Ref<engine::SceneObject> shovelGo;
    /// The ground marker under the shovel, scaled with the brush.
    engine::Ref<engine::SceneObject> digScaleImage;
    float shovelSizeCoef = 1;
    float shovelCanvasSizeCoef = 1;
    float maxShovelSize = 2;
    float minShovelSize = 0.1f;
    engine::Key keyToPersistData = engine::Key::P;
    engine::Key keyToDeleteData = engine::Key::K;

    TerrainDiggable() = default;
    /// Copies the authored fields; the copy starts without a pending dig or an enlargement.
    TerrainDiggable(const TerrainDiggable& other);

    void Dig() override { _isDig = true; }
    void ChangeBrushSize(float newBrushSize) override;
    void BigBrushSize(float scale) override;
    void RestoreBrushSize() override;
    float GetBrushSize() const override { return _size; }
    void Boom(const glm::vec3& position, float scale) override;

    /// The base brush size (before an enlargement) and whether the big shovel is in force.
    float BaseBrushSize() const { return _currentBrushSize; }
    bool IsBoosted() const { return _isBoosted; }
    /// A dig is waiting for its probe to land.
    bool IsDigPending() const { return _isDig; }
    /// Strokes sent to the kit.
    int StrokesSent() const { return _strokes; }

    void Awake() override;
    void Update() override;

private:
    float Clamp(float size) const;
    void ApplyScale();
    engine::terrain::Modification Stroke(const glm::vec3& point, float size) const;

    int _textureIndex = 1;
    float _size = 0;
    float _opacity = 1;
    engine::terrain::TerrainKitRuntime* _kit = nullptr;
    uint32_t _layerMask = 0;
    bool _isDig = false;
    bool _isBoosted = false;
    float _lastScale = 0;
    float _currentBrushSize = 0;
    int _strokes = 0;
};

}  // namespace game
