// The libFuzzer program of the network clock's Date header parser (fuzz/FuzzTargets.h).

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunForFuzzer(fuzz::ParseDateHeader, data, size);
}
