// The engine test programs' main: every engine module's types are registered before the tests run, so tests
// that read content into an asset database of their own find them, as an engine's modules would make them.

#include <gtest/gtest.h>

#include "support/EngineModules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::testing_support::RegisterEngineTypes();
    return RUN_ALL_TESTS();
}
