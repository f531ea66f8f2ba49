#pragma once
// The engine's JSON value: content, saves and automation answers keep their members in the order written.

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
