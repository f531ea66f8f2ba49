// The libFuzzer program of the automation driver's line handling (fuzz/FuzzTargets.h).

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunForFuzzer(fuzz::RunAutomationLine, data, size);
}
