/*
 * Holds the table that pairs each corpus folder name with its entry point, and the wrapper that
 * turns an escaping exception into an abort, which libFuzzer records as a crash.
 */
#include "fuzz/FuzzTargets.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/TypeName.h"

namespace fuzz {

std::span<const Target> Targets() {
    static constexpr std::array<Target, 5> kTargets = {{
        {"save", LoadSave},
        {"content", LoadContentDocument},
        {"richtext", LayOutRichText},
        {"automation", RunAutomationLine},
        {"date", ParseDateHeader},
    }};
    return kTargets;
}

int RunForFuzzer(void (*run)(std::string_view input), const uint8_t* data, size_t size) {
    try {
        run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const BrokenPromise& e) {
        // This handler stands first because BrokenPromise is itself a std::exception: after the
        // general handler it would never be reached.
        std::fprintf(stderr, "==fuzz== broken promise: %s\n", e.what());
        std::abort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "==fuzz== uncaught %s: %s\n", engine::ReadableTypeName(typeid(e)).c_str(),
                     e.what());
        std::abort();
    }
    return 0;
}

}  // namespace fuzz
