// Bad Modify calls through the kit: each is rejected with one log line and changes nothing, immediate or
// buffered.

#include "TerrainKitTestSupport.h"

#include <cmath>
#include <limits>

namespace engine::terrain::test {
namespace {

// Feeds the kit a table of strokes that each have one thing wrong and checks that they are
// refused. Each row starts from a good stroke, spoils it and names a word the log line must
// contain. The fixture sets the terrain up first, then the test sends the stroke through the
// immediate and the buffered call, once with the terrain given and once with null. Densities,
// materials and the changed-chunk list taken beforehand show that nothing moved.
struct BadCall {
    const char* Name;
    Modification Mod;
    const char* Reason;  // part of the log line
};

// Edits a copy of a stroke that is otherwise accepted, so a rejection can only come from the edit.
// The plain function pointer takes lambdas without captures only.
Modification With(void (*edit)(Modification&)) {
    Modification mod = Stroke({4, 2, 4}, 1.0f);
    edit(mod);
    return mod;
}

const BadCall kBadCalls[] = {
    {"zero size", With([](Modification& m) { m.Size = 0; }), "Size"},
    {"negative size", With([](Modification& m) { m.Size = -1; }), "Size"},
    {"NaN size", With([](Modification& m) { m.Size = std::numeric_limits<float>::quiet_NaN(); }), "Size"},
    {"infinite size", With([](Modification& m) { m.Size = std::numeric_limits<float>::infinity(); }), "Size"},
    {"point outside", With([](Modification& m) {
         // The set-up tests count 32 voxels along x; at 0.25 each the ground ends at x = 8, so 30
         // is well past it.
         m.Point = {30, 2, 4};
     }),
     "outside"},
    {"point below", With([](Modification& m) {
         // Only the height is wrong here; x and z are over the ground.
         m.Point = {4, -5, 4};
     }),
     "outside"},
    {"NaN point", With([](Modification& m) { m.Point.x = std::nanf(""); }), "not finite"},
    {"unknown brush", With([](Modification& m) { m.Brush = static_cast<BrushShape>(9); }), "brush"},
    {"unknown action", With([](Modification& m) { m.Action = static_cast<ActionType>(-1); }), "action"},
    {"opacity above 1", With([](Modification& m) { m.Opacity = 1.5f; }), "Opacity"},
    {"unknown texture layer", With([](Modification& m) {
         // The stroke digs by default, so the action has to change too for the texture index to
         // matter.
         m.Action = ActionType::Paint;
         m.TextureIndex = 4;
     }),
     "TextureIndex"},
    {"flat stalagmite", With([](Modification& m) {
         m.Brush = BrushShape::Stalagmite;
         m.StalagmiteHeight = 0;
     }),
     "StalagmiteHeight"},
};

class TerrainKitBadCalls : public TerrainKitFixture, public ::testing::WithParamInterface<BadCall> {
protected:
    // Without this every call would fail with "not set up" and no row's reason would match.
    void SetUp() override { kit->SetupTerrain(*terrain); }
};

TEST_P(TerrainKitBadCalls, AreRejectedWithOneLogLineAndChangeNothing) {
    const BadCall& call = GetParam();
    const std::vector<int> densities = Densities(*terrain->Voxels());
    const std::vector<int> materials = Materials(*terrain->Voxels());
    std::vector<int> changed;
    // Drains the chunks that set-up reported, so the second take below shows only what the bad
    // calls caused.
    terrain->TakeChangedChunks(changed);

    // Null makes the kit look for a terrain by the point, and the reason must be the same on that
    // path. The cast gives both list elements one type.
    for (Terrain* target : {terrain, static_cast<Terrain*>(nullptr)}) {
        uint64_t mark = LogMark();
        EXPECT_FALSE(kit->ModifyImmediate(target, call.Mod));
        auto problems = ProblemsSince(mark);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].Text.find(call.Reason), std::string::npos) << problems[0].Text;

        mark = LogMark();
        bool called = false;
        EXPECT_EQ(kit->ModifyBuffered(target, call.Mod, [&] { called = true; }), 0u);
        problems = ProblemsSince(mark);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].Text.find(call.Reason), std::string::npos) << problems[0].Text;
        EXPECT_EQ(kit->PendingCount(), 0u);
        // A stroke queued by mistake would land in this frame and run its callback.
        Frames(1);
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(Densities(*terrain->Voxels()), densities);
    EXPECT_EQ(Materials(*terrain->Voxels()), materials);
    // The vector may still hold the chunks from set-up, so the check relies on this call replacing
    // its contents.
    terrain->TakeChangedChunks(changed);
    EXPECT_TRUE(changed.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TerrainKitBadCalls, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCall>& info) {
                             std::string name = info.param.Name;
                             // Test names may hold only letters, digits and underscores: "opacity
                             // above 1" becomes "opacity_above_1". Row names must still differ
                             // after this.
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace engine::terrain::test
