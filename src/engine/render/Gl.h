#pragma once
// GL ES 3.0 access for the render module's own sources, and the identity of the live GL context so that GPU
// objects made in a context that has since gone are neither used nor deleted.

#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

/// The live context's id, 0 when there is none.
uint64_t CurrentContext();
/// Marks a new context live (the renderer calls it when it starts) and returns its id.
uint64_t BeginContext();
/// Marks the context gone; GPU objects made in it are forgotten, not deleted.
void EndContext(uint64_t id);
/// Reports and clears GL errors under a name; true when there were none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
