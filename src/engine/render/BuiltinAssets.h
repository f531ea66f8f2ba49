#pragma once
// The render assets every game gets without content files: the primitive meshes ("meshes/cube",
// "meshes/sphere", "meshes/cylinder", "meshes/capsule", "meshes/plane", "meshes/cone", "meshes/quad"), the
// procedural textures ("textures/white", "textures/checker", "textures/noise", "textures/soil",
// "textures/dark_soil", "textures/clay", "textures/grass") and two materials ("materials/default", a white
// toon, and "materials/terrain"). They are plain data, so headless runs have them too.

namespace engine {

class Assets;

/// Adds the built-in render assets to the database (once; a second call does nothing). Call it before
/// loading content that refers to them.
void AddBuiltinRenderAssets(Assets& assets);

}  // namespace engine
