// The game test programs' main: the types of every engine module and of the game are registered before the
// tests run, as the game's modules would register them.

#include <gtest/gtest.h>

#include "support/GameModules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    game::testing_support::RegisterAllTypes();
    return RUN_ALL_TESTS();
}
