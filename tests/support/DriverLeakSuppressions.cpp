// Linked into every test program of a sanitizer build. Tests that open a GL context load the GL driver
// (Mesa, through glvnd and SDL), which keeps allocations of its own until the process ends. Under the leak
// checker they would be reported, and as "unknown module" because the driver is unloaded before the check
// runs. Keeping the driver loaded lets the suppressions below name it, so our own leaks still show.

#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kDriverStaysLoaded = [] {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);  // absent on other systems: nothing to keep
    }
    return true;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\nleak:libEGL_mesa\nleak:libGLESv2\nleak:_dri.so\nleak:libLLVM\nleak:libSDL2\n"
           "leak:libgallium\nleak:libglapi\nleak:libdrm\nleak:libgbm\nleak:libexpat\nleak:libwayland\n";
}
