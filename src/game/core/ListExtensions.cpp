/*
 * Holds the one random generator behind the list picks, created on first use.
 */
#include "game/core/ListExtensions.h"

#include <chrono>

namespace game {

std::mt19937& ListExtensions::Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace game
