#pragma once
// Shared by the test programs: single assets of the shipped content folder, for tests that load a few of
// them rather than the whole folder.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/storage/Storage.h"

namespace engine::testing_support {

/// The build tree's whole content folder (authored and generated), found from the test program as the game
/// finds it from its executable.
inline const std::string& ShippedContentFolder() {
    static const std::string folder =
        Storage::FindContentFolder(Storage::ExecutableFolder(), "scenes/game.json");
    return folder;
}

/// The document of the shipped asset with that id ("anim/ui_element"); a missing file fails the test.
inline Assets::Document ShippedDocument(const std::string& id) {
    const std::string file = ShippedContentFolder() + "/" + id + ".json";
    std::optional<std::string> text = Storage::ReadFile(file);
    EXPECT_TRUE(text.has_value()) << "cannot read the content file " << file;
    return {id, file, text.value_or("")};
}

}  // namespace engine::testing_support
