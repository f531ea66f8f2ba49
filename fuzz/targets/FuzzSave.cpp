// The libFuzzer program of the save loader (fuzz/FuzzTargets.h).

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunForFuzzer(fuzz::LoadSave, data, size);
}
