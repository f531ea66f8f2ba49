/*
 * Turns a registered shader's vertex and fragment text into a linked GL program. Build compiles
 * both stages through CompileStage, links them, then resolves one uniform location per material
 * parameter, and hands out an object only when compiling and linking succeeded. Other uniforms are
 * looked up by name on demand and remembered. The GL calls need a current context, so the
 * destructor leaves the program alone when there is none.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

GLuint CompileStage(GLenum stage, const std::string& text, const std::string& name, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL counts the terminating zero in the length, so the text is read back through c_str()
        // to drop it; one byte is kept even when the driver has no log.
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        std::string what = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           ") does not compile: " + log.c_str();
        Log::Error(what);
        if (error) {
            *error = what;
        }
        glDeleteShader(shader);
        // GL never gives a shader the name 0, so Build can take it as failure.
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program != 0 && gl::CurrentContext() != 0) {
        glDeleteProgram(_program);
    }
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const ShaderSource& source, std::string* error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, ShaderVertexText(source), source.Name, error);
    if (vs == 0) {
        return nullptr;
    }
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, ShaderFragmentText(source), source.Name, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it; GL frees it together with the program, so this
    // serves both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        std::string what = "shader '" + source.Name + "' does not link: " + log.c_str();
        Log::Error(what);
        if (error) {
            *error = what;
        }
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> p(new ShaderProgram());
    p->_program = program;
    // Only the address is kept: the source has to outlive the program.
    p->_source = &source;
    for (const auto& param : source.Params) {
        // Pushed in the order of Params, because ParamUniform indexes by position. A parameter the
        // linked program does not use still takes its slot, with -1.
        p->_paramUniforms.push_back(glGetUniformLocation(program, ("u" + param.Name).c_str()));
    }
    return p;
}

int ShaderProgram::Uniform(std::string_view name) const {
    auto it = _uniforms.find(std::string(name));
    if (it != _uniforms.end()) {
        return it->second;
    }
    int location = glGetUniformLocation(_program, std::string(name).c_str());
    // A miss is stored too, so asking again for a name the program lacks costs no second driver
    // query.
    _uniforms.emplace(std::string(name), location);
    return location;
}

}  // namespace engine
