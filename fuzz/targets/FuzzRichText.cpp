// The libFuzzer program of the rich-text parser and layout (fuzz/FuzzTargets.h).

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunForFuzzer(fuzz::LayOutRichText, data, size);
}
