#pragma once
// Random picks from lists: one element, or several distinct ones (the items a level asks for, a random hit
// sound). They draw from the game's one generator (Random), so one seed repeats a run.

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "game/core/Random.h"

namespace game {

/// An operation that is not valid for the state of its argument (a pick from an empty list).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Random picks from lists. Main thread only: the shared generator is not safe for concurrent use.
class ListExtensions {
public:
    /// A uniformly chosen element; InvalidOperationError on an empty list.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        if (list.empty()) {
            throw InvalidOperationError("Невозможно получить случайный элемент из пустого списка.");
        }
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        return list[pick(Generator())];
    }

    /// min(count, size) elements from distinct positions of the list, in random order;
    /// InvalidOperationError on an empty list.
    template <class T>
    static std::vector<T> GetRandomElements(const std::vector<T>& list, int count) {
        if (list.empty()) {
            throw InvalidOperationError("Невозможно выбрать элементы из пустого списка.");
        }
        // Every position gets a random key; sorting by the keys gives a uniform order.
        std::vector<double> keys(list.size());
        std::uniform_real_distribution<double> key(0.0, 1.0);
        for (double& k : keys) {
            k = key(Generator());
        }
        std::vector<size_t> order(list.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
        size_t taken = count <= 0 ? 0 : std::min(static_cast<size_t>(count), list.size());
        std::vector<T> out;
        out.reserve(taken);
        for (size_t i = 0; i < taken; ++i) {
            out.push_back(list[order[i]]);
        }
        return out;
    }

    /// The generator of the picks: the game's one generator.
    static std::mt19937& Generator() { return Random::Generator(); }
};

}  // namespace game
