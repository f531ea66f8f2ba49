#pragma once
// Components of the idle reward.

namespace game {

/// An ask for the offline bonus. The idle counter declares a filter over it, but nothing in the game makes
/// one, and the filter is never walked.
struct GetOfflineBonusRewardRequest {};

}  // namespace game
