#pragma once
// The mark of everything spawned as part of the current level.

namespace game {

/// On an entity spawned as part of the level; every entity carrying it is removed when the level ends.
struct FromThisLevelMarker {};

}  // namespace game
