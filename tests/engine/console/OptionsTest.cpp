/*
 * Tests the console's options without an engine: how actions from several containers become one
 * ordered list, how containers join and leave, and how an action is run by name. The actions
 * append to a vector, which shows which of them ran. Run reports failure through its return value
 * and an optional error string, and an exception from an action also reaches the log, which
 * LogCapture records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "support/LogCapture.h"

namespace engine::console {
namespace {

std::vector<std::string> Names(const std::vector<Option>& options) {
    std::vector<std::string> names;
    for (const auto& o : options) {
        names.push_back(o.Name);
    }
    return names;
}

// One AddOption call of a case. The calls are made in list order, and that order settles ties.
struct Added {
    int Container;  // 0 or 1
    const char* Name;
    const char* Category;
    int Priority;
};

struct OrderCase {
    // Becomes the test's name once other characters are turned into '_', so it must stay unique
    // within the table after that change.
    const char* What;
    std::vector<Added> Adds;
    std::vector<std::string> Expected;
};

class ConsoleOrder : public ::testing::TestWithParam<OrderCase> {};

// Addition order counts over both containers together. In the ties case the adds go to containers
// 1, 0, 1, and first, second, third is expected; listing one container after the other would give
// first, third, second.
TEST_P(ConsoleOrder, ListsByCategoryThenPriorityThenAddition) {
    DebugConsole console;
    auto a = std::make_shared<OptionsContainer>();
    auto b = std::make_shared<OptionsContainer>();
    // The second container joins first: its place among the containers must not decide the order.
    console.AddContainer(b);
    console.AddContainer(a);
    for (const Added& add : GetParam().Adds) {
        (add.Container == 0 ? a : b)->AddOption(add.Name, add.Category, add.Priority, [] {});
    }
    EXPECT_EQ(Names(console.Options()), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleOrder,
    ::testing::Values(
        OrderCase{"categories alphabetically",
                  {{0, "x", "Time", 0}, {0, "y", "Cheats", 0}, {0, "z", "Debug", 0}},
                  {"y", "z", "x"}},
        OrderCase{"priority within a category, negatives first",
                  {{0, "late", "Default", 5}, {0, "early", "Default", -2}, {0, "middle", "Default", 0}},
                  {"early", "middle", "late"}},
        OrderCase{"ties keep the order they were added across containers",
                  {{1, "first", "Default", 0}, {0, "second", "Default", 0}, {1, "third", "Default", 0}},
                  {"first", "second", "third"}},
        OrderCase{"category before priority",
                  {{0, "b-low", "B", -10}, {1, "a-high", "A", 10}, {0, "a-low", "A", -1}},
                  {"a-low", "a-high", "b-low"}},
        OrderCase{"no options", {}, {}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, while the
        // descriptions hold spaces and a comma.
        std::string name = info.param.What;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Removal by id takes out one option and tells whether it was there. Removal by name takes out
// each match, whatever its category, and returns how many went: both NextMission options here, so
// 2, then 0.
TEST(OptionsContainer, RemovesByIdOrEveryOptionOfAName) {
    OptionsContainer c;
    int money = c.AddOption("CheatGetMoney", "Default", 0, [] {});
    int twice1 = c.AddOption("NextMission", "Default", 0, [] {});
    int twice2 = c.AddOption("NextMission", "Other", 1, [] {});
    c.AddOption("TimeScale_Three", "Default", 0, [] {});
    EXPECT_NE(money, twice1);
    EXPECT_NE(twice1, twice2);

    EXPECT_TRUE(c.RemoveOption(money));
    EXPECT_FALSE(c.RemoveOption(money)) << "already gone";
    EXPECT_EQ(c.RemoveOption("NextMission"), 2u);
    EXPECT_EQ(c.RemoveOption("NextMission"), 0u);
    EXPECT_EQ(c.RemoveOption("Unknown"), 0u);
    EXPECT_EQ(Names(c.Options()), std::vector<std::string>{"TimeScale_Three"});
}

TEST(DebugConsole, ContainersJoinOnceAndLeaveWithTheirOptions) {
    DebugConsole console;
    auto a = std::make_shared<OptionsContainer>();
    auto b = std::make_shared<OptionsContainer>();
    a->AddOption("a", "Default", 0, [] {});
    b->AddOption("b", "Default", 0, [] {});
    console.AddContainer(a);
    // Joining again and joining null both leave the list as it is; a container held twice would
    // show its option twice.
    console.AddContainer(a);
    console.AddContainer(nullptr);
    console.AddContainer(b);
    EXPECT_EQ(Names(console.Options()), (std::vector<std::string>{"a", "b"}));

    // Options added after joining show up; the console reads its containers live.
    a->AddOption("a2", "Default", 1, [] {});
    console.RemoveContainer(*b);
    EXPECT_EQ(Names(console.Options()), (std::vector<std::string>{"a", "a2"}));
    // The local pointer still owns the container, so a valid reference can be passed although the
    // console has let it go.
    console.RemoveContainer(*b);  // not there any more: nothing happens
    console.RemoveContainer(*a);
    EXPECT_TRUE(console.Options().empty());
}

TEST(DebugConsole, OpensClosesAndToggles) {
    DebugConsole console;
    EXPECT_FALSE(console.IsOpen());
    console.Toggle();
    EXPECT_TRUE(console.IsOpen());
    // SetOpen sets the state rather than flipping it, so opening an open console changes nothing.
    console.SetOpen(true);
    EXPECT_TRUE(console.IsOpen());
    console.Toggle();
    EXPECT_FALSE(console.IsOpen());
}

// Gives the run tests one container whose options cover the outcomes of a run: a name used twice,
// a standard exception, a thrown value of another type and no action at all.
class ConsoleRun : public ::testing::Test {
protected:
    void SetUp() override {
        console.AddContainer(container);
        // Run has to choose between the two options called Shared. Alpha sorts before Zeta, so the
        // second one wins although it was added later and has priority 9 against 0.
        container->AddOption("Shared", "Zeta", 0, [this] { ran.push_back("Shared in Zeta"); });
        container->AddOption("Shared", "Alpha", 9, [this] { ran.push_back("Shared in Alpha"); });
        container->AddOption("Throws", "Alpha", 0, [] { throw std::runtime_error("out of shovels"); });
        // An int carries no message, so the error for this option can only name it.
        container->AddOption("ThrowsOther", "Alpha", 0, [] { throw 42; });
        // An option without an action runs successfully and does nothing.
        container->AddOption("Empty", "Alpha", 0, nullptr);
    }
    std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }

    // Declared first, so it captures from before the console is built until after it is destroyed.
    testing_support::LogCapture log;
    DebugConsole console;
    std::shared_ptr<OptionsContainer> container = std::make_shared<OptionsContainer>();
    std::vector<std::string> ran;
};

struct RunCase {
    const char* Name;
    bool Ok;
    std::vector<std::string> Ran;
    const char* ErrorHas;  // "" = no error
};

// ConsoleRun already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ConsoleRunByName : public ConsoleRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ConsoleRunByName, RunsTheFirstOptionOfThatNameOrSaysWhy) {
    const RunCase& c = GetParam();
    std::string error;
    EXPECT_EQ(console.Run(c.Name, &error), c.Ok);
    EXPECT_EQ(ran, c.Ran);
    if (*c.ErrorHas) {
        EXPECT_NE(error.find(c.ErrorHas), std::string::npos) << error;
    } else {
        EXPECT_EQ(error, "");
    }
    // Comes after the comparison of ran, because this run adds an entry of its own.
    EXPECT_TRUE(console.Run("Shared")) << "the console goes on after a failed run, and needs no error out";
}

// Names match by exact case: lowercase shared finds nothing although Shared exists. In the failing
// cases ran stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRunByName,
                         ::testing::Values(RunCase{"Shared", true, {"Shared in Alpha"}, ""},
                                           RunCase{"Unknown", false, {}, "no console option named 'Unknown'"},
                                           RunCase{"shared", false, {}, "no console option named 'shared'"},
                                           RunCase{"Throws", false, {}, "'Throws' failed: out of shovels"},
                                           RunCase{"ThrowsOther", false, {}, "'ThrowsOther' failed"},
                                           RunCase{"Empty", true, {}, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConsoleRun, AThrowingActionIsLoggedAsAnErrorNamingIt) {
    EXPECT_FALSE(console.Run("Throws"));
    EXPECT_FALSE(console.Run("Unknown"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "an unknown name is the caller's error to report, not a log line";
    EXPECT_NE(errors[0].find("Throws"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("out of shovels"), std::string::npos) << errors[0];
}

// Run has to keep both the action and its container alive until the action returns, since the
// action drops the last other hold on them.
TEST_F(ConsoleRun, AnActionMayRemoveItsOwnOptionOrContainer) {
    auto other = std::make_shared<OptionsContainer>();
    // The action captures a raw pointer because a shared one would make the container own itself
    // through its option, and it would never be freed.
    OptionsContainer* raw = other.get();
    int id = 0;
    // The id is captured by reference because AddOption returns it only after the lambda has been
    // made; the action reads it later, when it is set.
    id = other->AddOption("Once", "Default", 0, [this, raw, &id] {
        raw->RemoveOption(id);
        console.RemoveContainer(*raw);  // the container goes here, while its option's action still runs
        // Uses the captured this after both removals, so the lambda's own storage must still exist
        // here.
        ran.push_back("Once");
    });
    console.AddContainer(other);
    other.reset();  // the console holds the last reference while the action runs
    EXPECT_TRUE(console.Run("Once"));
    EXPECT_FALSE(console.Run("Once"));
    EXPECT_EQ(ran, std::vector<std::string>{"Once"});
}

}  // namespace
}  // namespace engine::console
