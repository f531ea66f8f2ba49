/*
 * Copies a physics collision field by field into a record that has its own contact list, so events
 * can keep it after the callback returns.
 */
#include "game/core/ContactEvents.h"

namespace game {

CollisionRecord CollisionRecord::From(const engine::Collision& collision) {
    CollisionRecord record;
    record.ThisCollider = collision.ThisCollider;
    record.Collider = collision.Collider;
    record.Object = collision.Object;
    record.Body = collision.Body;
    record.Contacts = collision.Contacts;
    record.RelativeVelocity = collision.RelativeVelocity;
    record.Impulse = collision.Impulse;
    return record;
}

}  // namespace game
