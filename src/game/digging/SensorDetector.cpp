/*
 * Runs the reveal as a small state machine on two flags, one for sweeping and one for fading, each
 * with its own timer. Init ties the sensor to a camera effect, StartSensor raises the first flag,
 * and Update moves the ring, passes from sweep to fade and ends the reveal. The results go out
 * through the material's parameters and by switching the effect on and off. OnDisable cuts a
 * reveal short and resets both flags and timers.
 */
#include "game/digging/SensorDetector.h"

#include <glm/vec4.hpp>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "game/digging/CameraEffect.h"

namespace game {

namespace {

// The glow while the ring sweeps.
constexpr float kSweepEmission = 5.0f;

}  // namespace

// The timers, flags and effect are left to their initialisers, so a copy made mid-sweep does not
// carry it on, and it needs its own Init before it can switch an effect on. A new authored field
// has to be added here as well.
SensorDetector::SensorDetector(const SensorDetector& other)
    : engine::SceneComponent(other),
      _sensorMaterial(other._sensorMaterial),
      _maxDistance(other._maxDistance),
      _speed(other._speed),
      _killTime(other._killTime) {}

void SensorDetector::Init(CameraEffect* effect) {
    _sensorCameraEffect = engine::Ref<CameraEffect>(effect);
    if (!effect) {
        return;
    }
    effect->material = _sensorMaterial.Get();
    SetRevealParameters(0, 0, 0);
    effect->SetEnabled(false);
}

void SensorDetector::StartSensor() {
    // A restart would move the origin under a ring already on screen.
    if (_startSensor || _killSensor) {
        return;
    }
    engine::Log::Info("StartSensor");
    if (CameraEffect* effect = _sensorCameraEffect.Get()) {
        effect->SetEnabled(true);
    }
    // With 12 units at 8 a second the sweep lasts 1.5 seconds. A speed of zero gives no duration,
    // so the first update goes straight to the fade.
    _duration = _speed > 0 ? _maxDistance / _speed : 0;
    // Taken once per sweep, so the ring stays centred here when the shovel moves on.
    _origin = GetTransform().Position();
    if (engine::Material* material = _sensorMaterial.Get()) {
        material->SetVector("_RevealOrigin", glm::vec4(_origin, 0));
    }
    _startSensor = true;
}

SensorDetector::State SensorDetector::CurrentState() const {
    if (_startSensor) {
        return State::Sweeping;
    }
    return _killSensor ? State::Fading : State::Idle;
}

void SensorDetector::Update() {
    const auto* clock = GetScene()->GetService<engine::Clock>();
    const float dt = clock ? clock->DeltaTime() : 0.0f;
    if (_startSensor) {
        _currentRadius = std::min(_speed * _timer, _maxDistance);
        SetRevealParameters(_currentRadius, kSweepEmission, 0);
        // The radius was set just above, so the ring has reached its full size before the fade
        // begins. The fade block below then runs in this same update.
        if (_timer >= _duration) {
            _startSensor = false;
            _killSensor = true;
            _timer = 0;
        }
        _timer += dt;
    }
    if (_killSensor) {
        // A fade time of zero ends the reveal on the first pass. Otherwise, with 0.6 seconds, a
        // timer at 0.15 gives a fade of 0.25.
        if (_timerKill >= _killTime) {
            _timerKill = 0;
            SetRevealParameters(0, 0, 0);
            if (CameraEffect* effect = _sensorCameraEffect.Get()) {
                effect->SetEnabled(false);
            }
            _killSensor = false;
            _currentRadius = 0;
        } else if (engine::Material* material = _sensorMaterial.Get(); material && _killTime > 0) {
            // The ring holds its size while it fades out.
            material->SetFloat("_Fade", std::clamp(_timerKill / _killTime, 0.0f, 1.0f));
        }
        _timerKill += dt;
    }
    const auto* input = GetScene()->GetService<engine::Input>();
    // Read last, so a sweep started by the key first shows in the next update.
    if (input && input->GetKeyDown(engine::Key::E)) {
        StartSensor();
    }
}

void SensorDetector::OnDisable() {
    // Zero emission and radius make the shader pass the picture through.
    if (engine::Material* material = _sensorMaterial.Get()) {
        material->SetFloat("_OverlayEmission", 0);
        material->SetFloat("_Radius", 0);
    }
    // A shovel that goes mid-sweep (the level left, the shovel pooled) takes its reveal with it: the camera
    // keeps no pass for a sensor that no longer runs, and the sensor comes back idle.
    if (_startSensor || _killSensor) {
        if (CameraEffect* effect = _sensorCameraEffect.Get()) {
            effect->SetEnabled(false);
        }
        _startSensor = false;
        _killSensor = false;
        _timer = 0;
        _timerKill = 0;
        _currentRadius = 0;
    }
}

// Sets all three together, so no value from an earlier reveal lingers, such as a finished fade
// that would hide the next ring.
void SensorDetector::SetRevealParameters(float radius, float emission, float fade) {
    if (engine::Material* material = _sensorMaterial.Get()) {
        material->SetFloat("_Radius", radius);
        material->SetFloat("_OverlayEmission", emission);
        material->SetFloat("_Fade", fade);
    }
}

const char* SensorStateName(SensorDetector::State state) {
    switch (state) {
        case SensorDetector::State::Sweeping:
            return "sweeping";
        case SensorDetector::State::Fading:
            return "fading";
        case SensorDetector::State::Idle:
            break;
    }
    // Idle and any value outside the enum both end here.
    return "idle";
}

/// Registers the authored types of this file with the reflection registry.
void RegisterSensorDetectorTypes() {
    engine::RegisterComponent<SensorDetector>("SensorDetector")
        .Field("_sensorMaterial", &SensorDetector::_sensorMaterial)
        .Field("_maxDistance", &SensorDetector::_maxDistance)
        .Field("_speed", &SensorDetector::_speed)
        .Field("_killTime", &SensorDetector::_killTime);
}

}  // namespace game
