#pragma once
// Small stateless helpers shared by the whole game: the short money format ("1.50k"), timer texts, the save
// folder, layer masks, rounding and shuffling.

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Reflection.h"
#include "game/core/Random.h"
#include "game/core/SerializableDictionary.h"

namespace engine {
class Rigidbody;
}

namespace game {

/// Shared helpers and constants (all static).
class Utility {
public:
    /// Animation controller wrappers (defined in AnimationTools.h).
    class Animation;

    static constexpr std::string_view SaveDataPathName = "SaveData";

    static constexpr engine::Color enabledColor{1, 1, 1, 1};
    static constexpr engine::Color disabledColor{0, 0, 0, 0};
    static constexpr engine::Color halfAlpha{1, 1, 1, 0.5f};
    static constexpr engine::Color exploredAlpha{1, 1, 1, 0.75f};
    static constexpr engine::Color zeroAlpha{1, 1, 1, 0};
    static constexpr engine::Color critColor{1, 0, 0, 1};
    static constexpr engine::Color greenColor{0.15f, 1, 0.15f, 1};
    static constexpr engine::Color critColorAlpha{1, 0, 0, 0};

    /// Suffixes of the short number format by thousands: "", "k", "M", "B" ... 23 entries.
    static constexpr std::array<std::string_view, 23> shortNotation = {
        "",  "k", "M", "B", "T",  "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc",
        "U", "D", "a", "j", "aa", "jj", "!",  "!!", "ss", "dd", "nn"};

    /// The save folder: the persistent data folder joined with "SaveData".
    static std::string GetDataPath();

    /// The short number format: 999 -> "999", 1500 -> "1.50k", 12345 -> "12.3k", 999999 -> "1.00M".
    /// Formats are numeric format texts: "N<d>" (group separators, d decimals) or "F<d>" (no separators).
    static std::string Format(double target, std::string_view lowDecimalFormat = "N0", double maxValue = 1000,
                              double minValue = 1000, bool isIgnoreLowDecWhenLessThanMinValue = false,
                              bool isAuto = true);
    /// A number written with one numeric format text ("N0", "N2", "F1"); "," groups, "." decimals, halves
    /// away from zero.
    static std::string FormatNumber(double value, std::string_view format);

    /// Timer text: "mm:ss", or "h:mm:ss" from one hour on (5 -> "00:05", 3700 -> "1:01:40"). Negative
    /// times read as 0.
    static std::string ConvertToTime(float seconds);

    /// The layer index of a one-layer mask (base-2 logarithm in single precision, truncated); -1 for 0.
    static int ToLayer(uint32_t layerMask);

    /// Stops the body: velocity and angular velocity zero.
    static void ResetRigibodyVelocity(engine::Rigidbody& body);

    /// The first run of decimal digits in the text; std::invalid_argument when there is none,
    /// std::out_of_range when it does not fit an int.
    static int GetNumberFromString(std::string_view text);

    /// The value truncated toward zero to `digits` decimals, passed through single precision.
    static double Truncate2(double value, int digits);

    /// The number rounded to `digits` significant digits (halves to even); unchanged when it has no more
    /// than `digits` integer digits.
    static double RoundToX(double num, int digits);

    /// The n-th Fibonacci number (Fib(1) = Fib(2) = 1; 0 for n <= 0).
    static int64_t Fib(int n);
    /// x factorial (1 for x <= 0).
    static int64_t Fac(int x);

    /// Whether two rotations are within `acceptableRange` of each other (1 - |dot| < range).
    static bool ApproximatelyQuaternions(const glm::quat& a, const glm::quat& b, float acceptableRange);

    /// Shuffles the list in place with the game's random generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int i = 0; i + 1 < static_cast<int>(list.size()); ++i) {
            int other = Random::Range(i, static_cast<int>(list.size()));
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(other)]);
        }
    }
    /// A shuffled copy of the list; the list itself is unchanged.
    template <class T>
    static std::vector<T> GetShuffleList(const std::vector<T>& list) {
        std::vector<T> copy = list;
        Shuffle(copy);
        return copy;
    }
    /// Shuffles the array in place with a generator of its own (Fisher-Yates from the back).
    template <class T>
    static void ShuffleArray(std::span<T> array) {
        std::mt19937 generator(std::random_device{}());
        for (size_t n = array.size(); n-- > 1;) {
            size_t other = std::uniform_int_distribution<size_t>(0, n)(generator);
            std::swap(array[n], array[other]);
        }
    }

    /// A new table with one entry per value of the enum TKey, in declaration order, each TValue's default.
    /// TKey must be registered with engine::RegisterEnum.
    template <class TKey, class TValue>
    static SerializableDictionary<TKey, TValue> FillDefaultValues() {
        const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(TKey));
        if (!info) {
            throw std::logic_error("FillDefaultValues: the enum " + engine::ReadableTypeName<TKey>() +
                                   " is not registered");
        }
        SerializableDictionary<TKey, TValue> table;
        for (const auto& [name, value] : info->Values) {
            table.Set(static_cast<TKey>(value), TValue{});
        }
        return table;
    }
};

}  // namespace game
