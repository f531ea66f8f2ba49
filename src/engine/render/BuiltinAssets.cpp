/*
 * Builds small JSON documents for the primitive meshes, procedural textures and two materials,
 * then hands them to the asset database in one batch, the same form as any other document.
 */
#include "engine/render/BuiltinAssets.h"

#include "engine/scene/Assets.h"

namespace engine {

void AddBuiltinRenderAssets(Assets& assets) {
    // The cube stands for the whole set: if it is present, nothing is added.
    if (assets.FindAsset("meshes/cube")) {
        return;
    }
    std::vector<Assets::Document> docs;
    // The bracketed name takes the place of a file path as the document's source.
    auto add = [&docs](std::string id, std::string text) {
        docs.push_back({id, "<built-in " + id + ">", std::move(text)});
    };
    for (const char* shape : {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Cone", "Quad"}) {
        // Only the id is lowercased: "Cube" gives the id "meshes/cube" while Primitive stays
        // "Cube". The arithmetic needs an ASCII capital as first letter.
        std::string lower = shape;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        add("meshes/" + lower, std::string(R"({"type": "Mesh", "Primitive": ")") + shape + "\"}");
    }
    add("textures/white", R"({"type": "Texture", "Generator": "Solid", "Size": 4, "Colors": ["#FFFFFF"]})");
    add("textures/checker",
        R"({"type": "Texture", "Generator": "Checker", "Size": 64, "Cells": 8, "Colors": ["#FFFFFF", "#D8D8D8"]})");
    add("textures/noise", R"({"type": "Texture", "Generator": "Noise", "Size": 128})");
    add("textures/soil", R"({"type": "Texture", "Generator": "Soil", "Size": 128})");
    add("textures/dark_soil", R"({"type": "Texture", "Generator": "DarkSoil", "Size": 128})");
    add("textures/clay", R"({"type": "Texture", "Generator": "Clay", "Size": 128})");
    add("textures/grass", R"({"type": "Texture", "Generator": "Grass", "Size": 128})");
    add("materials/default", R"({"type": "Material", "Shader": "toon", "Color": "#FFFFFF"})");
    add("materials/terrain", R"({"type": "Material", "Shader": "terrain", "Cull": "Off"})");
    assets.LoadDocuments(docs);
}

}  // namespace engine
