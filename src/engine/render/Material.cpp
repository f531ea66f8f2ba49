/*
 * Keeps a shader together with one value slot per shader parameter, and builds such a material
 * from a JSON document. Slot i of _values belongs to parameter i of _shader, so the two change
 * together: ResetValues rebuilds the slots whenever a shader is set. Setters and getters take a
 * parameter name and go through Index to find the slot. The loader fills a material through the
 * same setters, after it has chosen the shader that decides which names and types are accepted.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

Material::Material() : Material("toon") {}

// ResetValues dereferences _shader, so the fallback relies on a "toon" shader being registered
// before the first material is made.
Material::Material(std::string_view shader) {
    _shader = FindShader(shader);
    if (!_shader) {
        Log::Warning("unknown shader '" + std::string(shader) + "': the material uses 'toon'");
        _shader = FindShader("toon");
    }
    ResetValues();
}

// Needs _shader set first. Each slot starts with the parameter's default vector and no texture,
// while its matrix keeps the identity from Value's own initialiser.
void Material::ResetValues() {
    _values.clear();
    for (const auto& p : _shader->Params) {
        _values.push_back({p.Default, nullptr});
    }
}

// An unknown name returns before anything is touched, so the material keeps its old shader and
// values. The old values are copied first because ResetValues clears them, and _shader must
// already be the new one when ResetValues and Index read it.
bool Material::SetShader(std::string_view name) {
    const ShaderSource* next = FindShader(name);
    if (!next) {
        return false;
    }
    std::vector<Value> old = _values;
    const ShaderSource* previous = _shader;
    _shader = next;
    ResetValues();
    for (size_t i = 0; i < previous->Params.size(); ++i) {
        // Index searches the new shader while i counts through the old one, so a value moves to
        // wherever its parameter now sits. If "Width" was slot 3 and is now slot 1, old[3] goes to
        // _values[1]. A parameter whose name or type has no match is dropped.
        int j = Index(previous->Params[i].Name, previous->Params[i].Type);
        if (j >= 0) {
            _values[j] = old[i];
        }
    }
    return true;
}

// Color and Vector count as the same type since both live in the slot's vec4; other types must
// match exactly. Returns -1 when the name is absent or has another type, and callers must test for
// that before indexing _values.
int Material::Index(std::string_view name, ShaderParamType type) const {
    for (size_t i = 0; i < _shader->Params.size(); ++i) {
        const ShaderParam& p = _shader->Params[i];
        bool compatible = p.Type == type ||
                          (p.Type == ShaderParamType::Color && type == ShaderParamType::Vector) ||
                          (p.Type == ShaderParamType::Vector && type == ShaderParamType::Color);
        if (p.Name == name && compatible) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Material::SetColor(std::string_view name, const Color& c) {
    return SetVector(name, c.ToVec4());
}

bool Material::SetFloat(std::string_view name, float v) {
    int i = Index(name, ShaderParamType::Float);
    if (i < 0) {
        return false;
    }
    // A float has no field of its own: it sits in x of the slot's vector, where GetFloat reads it
    // back.
    _values[i].Vector = glm::vec4(v, 0, 0, 0);
    return true;
}

bool Material::SetVector(std::string_view name, const glm::vec4& v) {
    int i = Index(name, ShaderParamType::Vector);
    if (i < 0) {
        return false;
    }
    _values[i].Vector = v;
    return true;
}

bool Material::SetMatrix(std::string_view name, const glm::mat4& m) {
    int i = Index(name, ShaderParamType::Matrix);
    if (i < 0) {
        return false;
    }
    _values[i].Matrix = m;
    return true;
}

bool Material::SetTexture(std::string_view name, const Texture* texture) {
    int i = Index(name, ShaderParamType::Texture);
    if (i < 0) {
        return false;
    }
    // Just the pointer is stored, so the texture has to outlive its use by this material and its
    // copies.
    _values[i].TextureValue = texture;
    return true;
}

// A missing parameter comes back as the zero vector turned into a colour, so its alpha is 0 as
// well.
Color Material::GetColor(std::string_view name) const {
    return Color::FromVec4(GetVector(name));
}

float Material::GetFloat(std::string_view name) const {
    int i = Index(name, ShaderParamType::Float);
    return i < 0 ? 0.0f : _values[i].Vector.x;
}

glm::vec4 Material::GetVector(std::string_view name) const {
    int i = Index(name, ShaderParamType::Vector);
    return i < 0 ? glm::vec4(0.0f) : _values[i].Vector;
}

const Texture* Material::GetTexture(std::string_view name) const {
    int i = Index(name, ShaderParamType::Texture);
    return i < 0 ? nullptr : _values[i].TextureValue;
}

glm::mat4 Material::GetMatrix(std::string_view name) const {
    int i = Index(name, ShaderParamType::Matrix);
    // A missing parameter gives the all-zero matrix, which a caller can tell apart from the
    // identity that an untouched matrix slot holds.
    return i < 0 ? glm::mat4(0.0f) : _values[i].Matrix;
}

namespace {

// Reads the shader first, wherever it stands in the document, because the other keys are checked
// against its parameters. The code after each ctx.Fail relies on that call not returning; after
// the first one, for example, the iterator would be dereferenced at the end.
void FillMaterial(Asset& asset, const Json& doc, ReadContext& ctx) {
    auto& m = static_cast<Material&>(asset);
    auto shader = doc.find("Shader");
    ctx.FieldPath = "Shader";
    if (shader == doc.end()) {
        ctx.Fail("missing: a material names its shader");
    }
    std::string shaderName;
    Codec<std::string>::Read(*shader, shaderName, ctx);
    if (!m.SetShader(shaderName)) {
        std::string known;
        for (const auto& n : ShaderNames()) {
            // Shaders under "internal/" are left out of the names offered in the message.
            if (!n.starts_with("internal/")) {
                known += (known.empty() ? "" : ", ") + n;
            }
        }
        ctx.Fail("unknown shader '" + shaderName + "' (known: " + known + ")");
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        // Set before the value is read, so that a failure inside a Codec is reported against this
        // key.
        ctx.FieldPath = key;
        if (key == "type" || key == "Shader") {
            continue;
        }
        // Render state keys are handled before the parameter lookup, so a shader parameter called
        // Blend, Cull, DepthWrite or Queue could not be set from content.
        if (key == "Blend") {
            std::string v;
            Codec<std::string>::Read(*it, v, ctx);
            if (v == "Opaque") {
                m.Blend = BlendMode::Opaque;
            } else if (v == "Transparent") {
                m.Blend = BlendMode::Transparent;
            } else if (v == "Additive") {
                m.Blend = BlendMode::Additive;
            } else {
                ctx.Fail("unknown blend '" + v + "' (Opaque, Transparent or Additive)");
            }
            continue;
        }
        if (key == "Cull") {
            std::string v;
            Codec<std::string>::Read(*it, v, ctx);
            if (v == "Back") {
                m.Cull = CullMode::Back;
            } else if (v == "Front") {
                m.Cull = CullMode::Front;
            } else if (v == "Off") {
                m.Cull = CullMode::Off;
            } else {
                ctx.Fail("unknown cull mode '" + v + "' (Back, Front or Off)");
            }
            continue;
        }
        if (key == "DepthWrite") {
            Codec<bool>::Read(*it, m.DepthWrite, ctx);
            continue;
        }
        if (key == "Queue") {
            Codec<int>::Read(*it, m.Queue, ctx);
            continue;
        }
        const ShaderParam* param = m.Shader().FindParam(key);
        if (!param) {
            ctx.Fail("shader '" + shaderName + "' has no parameter '" + key + "'");
        }
        // The parameter's declared type picks how the JSON is read, and the matching setter then
        // finds the slot by that same name and type.
        switch (param->Type) {
            case ShaderParamType::Color: {
                Color c;
                Codec<Color>::Read(*it, c, ctx);
                m.SetColor(key, c);
                break;
            }
            case ShaderParamType::Float: {
                float f = 0;
                Codec<float>::Read(*it, f, ctx);
                m.SetFloat(key, f);
                break;
            }
            case ShaderParamType::Vector: {
                if (!it->is_array() || it->empty() || it->size() > 4) {
                    ctx.Fail("expected an array of 1 to 4 numbers");
                }
                // Components that are not given stay 0, so [0.5, 2] becomes (0.5, 2, 0, 0).
                glm::vec4 v(0.0f);
                for (size_t i = 0; i < it->size(); ++i) {
                    if (!(*it)[i].is_number()) {
                        ctx.Fail("expected an array of 1 to 4 numbers");
                    }
                    v[static_cast<int>(i)] = (*it)[i].get<float>();
                }
                m.SetVector(key, v);
                break;
            }
            case ShaderParamType::Matrix: {
                if (!it->is_array() || it->size() != 16) {
                    ctx.Fail("expected an array of 16 numbers (a matrix, column by column)");
                }
                glm::mat4 matrix(1.0f);
                for (int i = 0; i < 16; ++i) {
                    if (!(*it)[i].is_number()) {
                        ctx.Fail("expected an array of 16 numbers (a matrix, column by column)");
                    }
                    // glm indexes the column first, so number 6 lands in column 1, row 2, and
                    // numbers 12 to 14 are the translation of an ordinary transform.
                    matrix[i / 4][i % 4] = (*it)[i].get<float>();
                }
                m.SetMatrix(key, matrix);
                break;
            }
            case ShaderParamType::Texture: {
                AssetRef<Texture> ref;
                Codec<AssetRef<Texture>>::Read(*it, ref, ctx);
                m.SetTexture(key, ref.Get());
                break;
            }
        }
    }
    ctx.FieldPath.clear();
}

}  // namespace

/// Registers the authored types of this file with the reflection registry.
void RegisterMaterialTypes() {
    // The factory has to make a Material, since FillMaterial casts the asset without a check. It
    // starts as "toon" and is switched to the authored shader while being filled.
    RegisterAssetLoader(
        "Material",
        AssetLoader{[] { return std::unique_ptr<Asset>(std::make_unique<Material>()); }, FillMaterial});
}

}  // namespace engine
