#pragma once
// How configuration assets name other content. Object templates are asset references. Sprites, materials,
// audio clips and audio mixers are named by their content id ("sprites/items/bone") until the renderer and
// the audio module bring typed assets for them; the fields then become typed references to the same ids.

#include <string>

#include "engine/scene/Assets.h"

namespace game {

/// An object template of the asset database (a level, an item, an effect).
using TemplateRef = engine::AssetRef<engine::Template>;
/// The content id of a sprite.
using SpriteRef = std::string;
/// The content id of a material.
using MaterialRef = std::string;
/// The content id of an audio clip.
using AudioClipRef = std::string;
/// The content id of an audio mixer group.
using AudioMixerRef = std::string;

}  // namespace game
