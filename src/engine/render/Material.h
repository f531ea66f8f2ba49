#pragma once
// A material: a shader and values for its named parameters (colours, floats, vectors, textures) plus how it
// blends and culls. Renderers share a material asset unless they ask for an instance of their own.
//
// Content: {"type": "Material", "Shader": "toon", "Color": "#E0A060", "RimStrength": 0.3,
//           "MainTexture": "textures/checker", "Blend": "Transparent", "Cull": "Off", "Queue": 10}
// A matrix parameter is authored as 16 numbers, column by column.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };
enum class CullMode { Back, Front, Off };

/// Shader plus parameter values and render state.
class Material : public Asset {
public:
    /// A "toon" material with the shader's defaults.
    Material();
    /// A material of a registered shader; an unknown name falls back to "toon" (and logs a warning).
    explicit Material(std::string_view shader);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const ShaderSource& Shader() const { return *_shader; }
    const std::string& ShaderName() const { return _shader->Name; }
    /// Switches shader, keeping values of parameters both shaders have; false for an unknown shader.
    bool SetShader(std::string_view name);

    /// Parameter setters; false when the shader has no parameter of that name and type.
    bool SetColor(std::string_view name, const Color& c);
    bool SetFloat(std::string_view name, float v);
    bool SetVector(std::string_view name, const glm::vec4& v);
    bool SetTexture(std::string_view name, const Texture* texture);
    bool SetMatrix(std::string_view name, const glm::mat4& m);
    /// Parameter getters; the shader's default when unset, zero / null when there is no such parameter.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    const Texture* GetTexture(std::string_view name) const;
    glm::mat4 GetMatrix(std::string_view name) const;
    bool HasParam(std::string_view name) const { return _shader->FindParam(name) != nullptr; }

    /// Values in the order of the shader's parameters (textures: null = the shader's fallback; matrices
    /// start as the identity).
    struct Value {
        glm::vec4 Vector{0.0f};
        const Texture* TextureValue = nullptr;
        glm::mat4 Matrix{1.0f};
    };
    const std::vector<Value>& Values() const { return _values; }

    BlendMode Blend = BlendMode::Opaque;
    CullMode Cull = CullMode::Back;
    bool DepthWrite = true;
    /// Draw order within its pass: lower first.
    int Queue = 0;

private:
    int Index(std::string_view name, ShaderParamType type) const;
    void ResetValues();

    const ShaderSource* _shader = nullptr;
    std::vector<Value> _values;
};

}  // namespace engine
