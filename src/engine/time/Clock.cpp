#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame deltas and the fixed step rarely divide exactly in binary (1/60 against 0.02); a remainder this
// close to a whole step counts as one, so 60 frames of 1/60 s give exactly 50 steps however long the run.
constexpr double kStepTolerance = 1e-7;
constexpr double kShortestFixedStep = 1e-4;

double NonNegative(double value) {
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

}  // namespace

void Clock::BeginFrame(double unscaledDelta) {
    _unscaledDelta = NonNegative(unscaledDelta);
    _delta = _unscaledDelta * _timeScale;
    _unscaledTime += _unscaledDelta;
    _time += _delta;
    ++_frameCount;
    _accumulator += _delta;
    _stepsThisFrame = 0;
    _inFixedStep = false;
}

float Clock::DeltaTime() const {
    return static_cast<float>(_inFixedStep ? _fixedDelta : _delta);
}

void Clock::SetTimeScale(float scale) {
    _timeScale = NonNegative(scale);
}

void Clock::SetFixedDeltaTime(double seconds) {
    _fixedDelta = std::isfinite(seconds) ? std::max(seconds, kShortestFixedStep) : 0.02;
}

void Clock::SetMaximumDeltaTime(double seconds) {
    _maximumDelta = NonNegative(seconds);
}

bool Clock::NextFixedStep() {
    _inFixedStep = false;
    if (_accumulator + kStepTolerance < _fixedDelta) {
        return false;
    }
    int maxSteps = std::max(1, static_cast<int>(std::floor((_maximumDelta + kStepTolerance) / _fixedDelta)));
    if (_stepsThisFrame >= maxSteps) {
        // A long frame: the steps it could not catch up on are dropped, only the partial step carries over.
        _accumulator -= std::floor((_accumulator + kStepTolerance) / _fixedDelta) * _fixedDelta;
        return false;
    }
    _accumulator -= _fixedDelta;
    _fixedTime += _fixedDelta;
    ++_stepsThisFrame;
    _inFixedStep = true;
    return true;
}

}  // namespace engine
