// The libFuzzer program of the content loader (fuzz/FuzzTargets.h).

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunForFuzzer(fuzz::LoadContentDocument, data, size);
}
