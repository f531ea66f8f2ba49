#pragma once
// The scanner's sensor on the shovel: it runs the reveal on screen on a clock of its own. A start sweeps the
// ring out from where the shovel stands to `_maxDistance` at `_speed`, holds it while it fades for
// `_killTime`, then switches the camera's effect off again (idle → sweeping → fading → idle). A start while
// sweeping or fading is ignored. Key E starts it without a booster (a development aid). Disabled mid-sweep
// (its shovel gone with the level), it switches the effect off and is idle when it comes back.

#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class CameraEffect;

class SensorDetector : public engine::SceneComponent {
public:
    /// Where the reveal is: idle, its ring sweeping out, or fading at full size.
    enum class State { Idle, Sweeping, Fading };

    SensorDetector() = default;
    /// Copies the authored fields; the copy starts idle and without an effect.
    SensorDetector(const SensorDetector& other);

    /// Keeps the effect, gives it the reveal material at radius 0 and switches it off.
    void Init(CameraEffect* effect);
    /// Starts a sweep from here; nothing happens while one runs or fades.
    void StartSensor();

    const glm::vec3& Origin() const { return _origin; }
    bool SensorOn() const { return _startSensor; }
    float Radius() const { return _currentRadius; }
    float Duration() const { return _duration; }
    State CurrentState() const;

    void Update() override;
    void OnDisable() override;

    // Authored.
    engine::AssetRef<engine::Material> _sensorMaterial;
    float _maxDistance = 12;
    float _speed = 8;
    float _killTime = 0.6f;

private:
    void SetRevealParameters(float radius, float emission, float fade);

    engine::Ref<CameraEffect> _sensorCameraEffect;
    bool _startSensor = false;
    float _duration = 0;
    float _timer = 0;
    bool _killSensor = false;
    float _timerKill = 0;
    glm::vec3 _origin{0.0f};
    float _currentRadius = 0;
};

/// The state's name as `get boosters` reports it.
const char* SensorStateName(SensorDetector::State state);

}  // namespace game
