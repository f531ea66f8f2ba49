#pragma once
// The render module: meshes, textures, materials and shaders, the scene components that draw (MeshRenderer,
// TerrainRenderer, Camera, Light, Outline, ParticleSystem, WorldLabel, WorldImage), the renderer with its
// world passes, image effects and screen overlays, and the built-in assets.

#include "engine/core/Image.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QuadBasis.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderAutomation.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldImage.h"
#include "engine/render/WorldLabel.h"
