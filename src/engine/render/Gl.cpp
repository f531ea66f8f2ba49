#include "engine/render/Gl.h"

#include <string>

#include "engine/log/Log.h"

namespace engine::gl {
namespace {
uint64_t g_current = 0;
uint64_t g_next = 1;
}  // namespace

uint64_t CurrentContext() {
    return g_current;
}

uint64_t BeginContext() {
    g_current = g_next++;
    return g_current;
}

void EndContext(uint64_t id) {
    if (g_current == id) {
        g_current = 0;
    }
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // A context that is lost keeps reporting; a bounded loop never hangs on it.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) {
            break;
        }
        clean = false;
        Log::Error(std::string("GL error 0x") + fmt::format("{:04X}", e) + " in " + where);
    }
    return clean;
}

}  // namespace engine::gl
