/*
 * Checks random picking from a list, both one element and several at once. As results vary, the
 * tests repeat the draws and assert what holds for every outcome: membership, count and distinct
 * positions.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/ListExtensions.h"

namespace game {
namespace {

TEST(ListExtensions, GetRandomElementPicksFromTheList) {
    std::vector<int> list = {3, 5, 7};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        int picked = ListExtensions::GetRandomElement(list);
        EXPECT_TRUE(picked == 3 || picked == 5 || picked == 7);
        seen.insert(picked);
    }
    // A given value stays unseen in 200 even draws with a chance of (2/3)^200, about 6e-36, so
    // this does not fail by bad luck.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{9}), 9);
}

TEST(ListExtensions, GetRandomElementsTakesDistinctPositions) {
    std::vector<int> list = {0, 1, 2, 3, 4};
    for (int i = 0; i < 50; ++i) {
        std::vector<int> picked = ListExtensions::GetRandomElements(list, 3);
        ASSERT_EQ(picked.size(), 3u);
        // The list has no repeated values, so three distinct values prove three distinct
        // positions.
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    }
    // Asking for 10 out of 5 is no error; it yields all five in some order.
    std::vector<int> all = ListExtensions::GetRandomElements(list, 10);
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), list.begin()));
    EXPECT_TRUE(ListExtensions::GetRandomElements(list, 0).empty());
    // Positions are distinct, values need not be.
    EXPECT_EQ(ListExtensions::GetRandomElements(std::vector<int>{7, 7, 7}, 3), (std::vector<int>{7, 7, 7}));
}

TEST(ListExtensions, EmptyListsAreRefused) {
    std::vector<int> empty;
    try {
        ListExtensions::GetRandomElement(empty);
        // Unlike FAIL, this does not return, so the second block still runs.
        ADD_FAILURE();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Невозможно получить случайный элемент из пустого списка.");
    }
    try {
        ListExtensions::GetRandomElements(empty, 1);
        ADD_FAILURE();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Невозможно выбрать элементы из пустого списка.");
    }
}

}  // namespace
}  // namespace game
