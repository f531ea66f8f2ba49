/*
 * Turns dig requests into brush strokes on the terrain kit and keeps the size of the brush. Dig
 * only raises a flag; Update probes the ground, sends the stroke and lowers the flag once the
 * probe has hit. The size is worked out from the base size, the last enlargement and the boosted
 * flag, and each change ends in ApplyScale so that the visible objects follow. Awake has to come
 * first, as it finds the kit and the layer mask that both Update and Boom depend on.
 */
#include "game/digging/TerrainDiggable.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace game {

namespace {
// The dig probe starts this far above the diggable and reaches this far down.
constexpr float kProbeHeight = 1.0f;
// Counted from the raised start, so ground is found down to 5 - 1 = 4 units below the diggable.
constexpr float kProbeLength = 5.0f;
constexpr float kStalagmiteHeight = 8.0f;
// A blast looks for the ground from this far above its point.
constexpr float kBoomProbeHeight = 4.0f;
// A requested brush is the shovel size times this.
constexpr float kBrushPerShovelSize = 0.02f;
}  // namespace

// The authored fields are listed by hand, so a new one must be added here or copies will carry its
// default. The run-time members take their initialisers from the class, which leaves a copy
// without a kit until its own Awake.
TerrainDiggable::TerrainDiggable(const TerrainDiggable& other)
    : DiggableBase(other),
      editAsynchronously(other.editAsynchronously),
      action(other.action),
      shovelGo(other.shovelGo),
      digScaleImage(other.digScaleImage),
      shovelSizeCoef(other.shovelSizeCoef),
      shovelCanvasSizeCoef(other.shovelCanvasSizeCoef),
      maxShovelSize(other.maxShovelSize),
      minShovelSize(other.minShovelSize),
      keyToPersistData(other.keyToPersistData),
      keyToDeleteData(other.keyToDeleteData) {}

void TerrainDiggable::Awake() {
    engine::Scene& scene = *GetScene();
    if (const auto* assets = scene.GetService<engine::Assets>()) {
        const int underground = assets->Layers().NameToLayer("Underground");
        // The mask has one bit per layer: layer 6 would give 1 << 6 = 64. An unknown layer has a
        // negative index, which must not be shifted by, so the mask stays 0.
        _layerMask = underground >= 0 ? 1u << underground : 0;
    }
    _kit = scene.GetService<engine::terrain::TerrainKitRuntime>();
    if (!_kit) {
        engine::Log::Warning(
            "TerrainDiggable needs the terrain kit's runtime object in the scene; it is disabled");
        SetEnabled(false);
    }
}

// std::clamp requires minShovelSize <= maxShovelSize; authored values must keep that order.
float TerrainDiggable::Clamp(float size) const {
    return std::clamp(size, minShovelSize, maxShovelSize);
}

// Takes a shovel size and makes it the new base, keeping a running enlargement. With the default
// limits 30 gives a base of 30 * 0.02 = 0.6, and 1.2 while boosted by 2; 150 would give 3 and is
// cut to 2.
void TerrainDiggable::ChangeBrushSize(float newBrushSize) {
    _currentBrushSize = Clamp(newBrushSize * kBrushPerShovelSize);
    _size = _isBoosted ? Clamp(_currentBrushSize * _lastScale) : Clamp(_currentBrushSize);
    ApplyScale();
}

// Scales the base and not the current size, so repeated calls do not pile up: a base of 0.6 and a
// scale of 2 give 1.2 each time. The scale is remembered for a ChangeBrushSize that comes during
// the boost.
void TerrainDiggable::BigBrushSize(float scale) {
    _lastScale = scale;
    _isBoosted = true;
    _size = Clamp(_currentBrushSize * scale);
    ApplyScale();
}

// The base was never enlarged, so it only has to be taken again. _lastScale keeps its old value,
// which is not read while the boost is off.
void TerrainDiggable::RestoreBrushSize() {
    _isBoosted = false;
    _size = Clamp(_currentBrushSize);
    ApplyScale();
}

void TerrainDiggable::ApplyScale() {
    if (shovelGo) {
        shovelGo->GetTransform().SetLocalScale(glm::vec3(shovelSizeCoef * _size));
    }
    if (digScaleImage) {
        digScaleImage->GetTransform().SetLocalScale(glm::vec3(shovelCanvasSizeCoef * _size));
    }
}

// Shared by Boom and Update, so a blast and a dig differ only in their point and size.
engine::terrain::Modification TerrainDiggable::Stroke(const glm::vec3& point, float size) const {
    return engine::terrain::MakeModification(point, engine::terrain::BrushShape::HalfSphere, action,
                                             _textureIndex, _opacity, size, kStalagmiteHeight, false, false);
}

void TerrainDiggable::Boom(const glm::vec3& position, float scale) {
    // Boom can be called from outside even when Awake found no kit.
    if (!_kit) {
        return;
    }
    // The shovel stands on the floor under the soil, and the brush is a bowl under its point: the crater is
    // centred on the ground over the position, so the blast opens the soil down to the floor.
    glm::vec3 centre = position;
    auto* physics = GetScene()->GetService<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    // The ray is 4 + 5 = 9 units long and so reaches 5 below the position. On a miss the crater
    // stays centred on the position itself.
    if (physics && physics->Raycast(position + glm::vec3(0, kBoomProbeHeight, 0), {0, -1, 0},
                                    kBoomProbeHeight + kProbeLength, _layerMask, hit)) {
        centre = hit.Point;
    }
    // The scale is used as the brush size directly, without Clamp, so a blast may be larger than
    // maxShovelSize.
    _kit->ModifyBuffered(nullptr, Stroke(centre, scale));
    ++_strokes;
}

void TerrainDiggable::Update() {
    if (_isDig && _kit) {
        auto* physics = GetScene()->GetService<engine::PhysicsWorld>();
        engine::RaycastHit hit;
        const glm::vec3 from = GetTransform().Position() + glm::vec3(0, kProbeHeight, 0);
        if (physics && physics->Raycast(from, {0, -1, 0}, kProbeLength, _layerMask, hit)) {
            const engine::terrain::Modification stroke = Stroke(hit.Point, _size);
            if (editAsynchronously) {
                _kit->ModifyBuffered(nullptr, stroke, DigOut);
            } else {
                _kit->ModifyImmediate(nullptr, stroke);
            }
            ++_strokes;
            // Lowered only after a hit. Several Dig calls before that still make a single stroke,
            // because the flag does not count them.
            _isDig = false;
        }
    }
    const auto* input = GetScene()->GetService<engine::Input>();
    if (!input || !_kit) {
        return;
    }
    // When both keys go down in the same frame, persisting wins and the return skips the deletion.
    if (input->GetKeyDown(keyToPersistData)) {
        _kit->PersistAll();
        engine::Log::Info("Persisted all modified chunks");
        return;
    }
    if (input->GetKeyDown(keyToDeleteData)) {
        _kit->DeleteAllPersisted();
        engine::Log::Info("Deleted all persisted data");
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterTerrainDiggableTypes() {
    // The fields registered below are the same ones the copy constructor lists, so a new authored
    // field belongs in both places.
    engine::RegisterComponent<DiggableBase>("DiggableBase");
    engine::RegisterComponent<TerrainDiggable>("TerrainDiggable")
        .Base<DiggableBase>()
        .Field("editAsynchronously", &TerrainDiggable::editAsynchronously)
        .Field("action", &TerrainDiggable::action)
        .Field("shovelGo", &TerrainDiggable::shovelGo)
        .Field("digScaleImage", &TerrainDiggable::digScaleImage)
        .Field("shovelSizeCoef", &TerrainDiggable::shovelSizeCoef)
        .Field("shovelCanvasSizeCoef", &TerrainDiggable::shovelCanvasSizeCoef)
        .Field("maxShovelSize", &TerrainDiggable::maxShovelSize)
        .Field("minShovelSize", &TerrainDiggable::minShovelSize)
        .Field("keyToPersistData", &TerrainDiggable::keyToPersistData)
        .Field("keyToDeleteData", &TerrainDiggable::keyToDeleteData);
}

}  // namespace game
