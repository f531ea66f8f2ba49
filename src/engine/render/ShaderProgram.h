#pragma once
// A compiled and linked GL program for one registered shader, with its uniform locations looked up once.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Shader.h"

namespace engine {

/// A linked GL program. Compile errors are logged with the shader's name and the driver's message.
class ShaderProgram {
public:
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links a registered shader; null (and *error) when the driver refuses it.
    static std::unique_ptr<ShaderProgram> Build(const ShaderSource& source, std::string* error = nullptr);

    unsigned Handle() const { return _program; }
    const ShaderSource& Source() const { return *_source; }
    /// The uniform's location, -1 when the program has none by that name.
    int Uniform(std::string_view name) const;
    /// The uniform location of a material parameter ("Color" → "uColor").
    int ParamUniform(size_t paramIndex) const { return _paramUniforms[paramIndex]; }

    /// The frame whose shared uniforms were last set on this program.
    uint64_t FrameStamp = 0;

private:
    ShaderProgram() = default;

    unsigned _program = 0;
    const ShaderSource* _source = nullptr;
    std::vector<int> _paramUniforms;
    mutable std::unordered_map<std::string, int> _uniforms;
};

}  // namespace engine
