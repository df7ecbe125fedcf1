/*
 * Turns Bullet's contact manifolds into enter, stay and exit messages for pairs of colliders.
 * Collect gathers the touching pairs into current_, sorted by a key made of both registration
 * orders, with duplicates merged. Dispatch walks that list beside previous_, which has the same
 * order, and the difference between them gives each pair's phase; it then makes the current list
 * the previous one. A second Collect before Dispatch would replace the pairs of the first.
 * Colliders are looked up again between messages, because a handler may destroy either one.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <algorithm>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet keeps contact points up to 2 cm apart; closer than this counts as touching (metres).
constexpr btScalar kTouchDistance = 0.005f;

}  // namespace

// A dynamic body meets others with the velocity it had before the step resolved the contact.
Vector3 ContactTracker::VelocityOf(const Collider& collider) {
    // Asked before the body, so a controller on or under a body's object still reports the speed
    // of its own last Move.
    if (const auto* controller = FastCast<const CharacterController>(&collider))
        return controller->velocity();
    if (Rigidbody* body = collider.attachedRigidbody())
        return body->isKinematic() ? body->velocity() : body->stepVelocity_;
    return Vector3(0);
}

ContactTracker::ContactTracker() {
    previous_.reserve(256);
    current_.reserve(256);
}

// Forgetting previous_ as well means that no exits are sent for pairs that were touching; if found
// again, they enter anew.
void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold.getNumContacts();
        int first = -1;
        for (int i = 0; i < count && first < 0; ++i)
            if (manifold.getContactPoint(i).getDistance() <= kTouchDistance) first = i;
        // A manifold can exist for shapes that are merely near. Without a point within 5 mm it
        // adds no pair, so one that touched before gets its exit unless another manifold still
        // holds it.
        if (first < 0) continue;
        const btCollisionObject& o0 = *manifold.getBody0();
        const btCollisionObject& o1 = *manifold.getBody1();
        const btManifoldPoint& lead = manifold.getContactPoint(first);
        // One Bullet object may stand for several colliders, so the point's index goes along. The
        // first touching point names the pair for the whole manifold.
        Collider* c0 = PhysicsWorld::ColliderOf(o0, lead.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(o1, lead.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // Putting the earlier registered collider first gives a pair one key whichever way round
        // Bullet reports it: orders 3 and 7 give (3 << 32) | 7 both times.
        const bool swap = c0->registrationOrder() > c1->registrationOrder();
        Pair pair;
        pair.a = swap ? c1 : c0;
        pair.b = swap ? c0 : c1;
        pair.key = (static_cast<uint64_t>(pair.a->registrationOrder()) << 32) | pair.b->registrationOrder();
        pair.trigger = c0->isTrigger() || c1->isTrigger();
        for (int i = first; i < count && pair.count < static_cast<int>(pair.points.size()); ++i) {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            if (p.getDistance() > kTouchDistance) continue;
            Point& point = pair.points[pair.count++];
            point.position = ToEngine((p.m_positionWorldOnA + p.m_positionWorldOnB) * btScalar(0.5));
            // Bullet's normal points from body 1 toward body 0; ours from b toward a.
            point.normal = ToEngine(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            point.separation = static_cast<float>(p.getDistance());
            point.impulse = static_cast<float>(p.getAppliedImpulse());
        }
        current_.push_back(pair);
    }
    // The merge below compares only neighbours and Dispatch walks two lists in step, so both
    // depend on this order.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // A pair found in two manifolds becomes one, with the points of both (up to four).
    size_t out = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        if (out > 0 && current_[out - 1].key == current_[i].key) {
            Pair& merged = current_[out - 1];
            for (int p = 0; p < current_[i].count && merged.count < static_cast<int>(merged.points.size());
                 ++p)
                merged.points[merged.count++] = current_[i].points[p];
            continue;
        }
        // The write position never passes the read position, so the list is compacted in place.
        if (out != i) current_[out] = current_[i];
        ++out;
    }
    current_.resize(out);
}

void ContactTracker::Dispatch() {
    // Messages may enable, disable or destroy anything; both lists are ours and stay untouched.
    size_t p = 0, c = 0;
    // With previous keys 1, 2 and current keys 2, 3 this sends exit for 1, stay for 2 and enter
    // for 3.
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size() || (p < previous_.size() && previous_[p].key < current_[c].key)) {
            Send(previous_[p++], Phase::Exit);
        } else if (p == previous_.size() || current_[c].key < previous_[p].key) {
            Send(current_[c++], Phase::Enter);
        } else {
            // The current entry is sent, not the previous one, since its contact points are the
            // fresh ones.
            Send(current_[c++], Phase::Stay);
            ++p;
        }
    }
    // Swapping keeps the memory of both lists for the next Collect.
    previous_.swap(current_);
    current_.clear();
}

void ContactTracker::Send(const Pair& pair, Phase phase) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    SendSide(*a, *b, pair, true, phase);
    // The first side's handlers may have destroyed either collider, in which case the second side
    // is not told.
    a = pair.a.Get();
    b = pair.b.Get();
    if (a && b) SendSide(*b, *a, pair, false, phase);
}

void ContactTracker::SendSide(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase) {
    // A collider that has left the world gets no message, not even the exit; the other side can
    // still be told.
    if (!self.isInWorld()) return;
    Collision collision;
    if (!pair.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        if (phase != Phase::Exit) {
            collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
            // Stored normals point from b toward a, so a reads them as they are and b reversed.
            const float sign = selfIsA ? 1.0f : -1.0f;
            collision.contactCount = pair.count;
            for (int i = 0; i < pair.count; ++i) {
                const Point& point = pair.points[i];
                ContactPoint& out = collision.contactPoints[i];
                out.point = point.position;
                out.normal = point.normal * sign;
                out.separation = point.separation;
                out.thisCollider = &self;
                out.otherCollider = &other;
                collision.impulse += out.normal * point.impulse;
            }
        }
    }
    const Ref<Collider> selfRef(self), otherRef(other);
    // The collider's own object is told first, then its body's object if that is a different one;
    // the comparison keeps a single object from being told twice.
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != targets[0])
        targets[1] = &body->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        const Ref<GameObject> targetRef(target);
        // Handlers may add or remove components, so the list is indexed and its size read anew
        // each round, after checking that the object still exists.
        for (size_t i = 0; targetRef && i < target->components().size(); ++i) {
            // Returning, not just leaving the loop, also skips the body's object: once either
            // collider is gone, the pointers in the message would dangle.
            if (!selfRef || !otherRef || !target->activeInHierarchy()) return;
            Component& receiver = *target->components()[i];
            // A component destroyed by an earlier handler can still be in the list.
            if (receiver.IsDestroyed()) continue;
            if (pair.trigger) {
                switch (phase) {
                    case Phase::Enter:
                        receiver.OnTriggerEnter(other);
                        break;
                    case Phase::Stay:
                        receiver.OnTriggerStay(other);
                        break;
                    case Phase::Exit:
                        receiver.OnTriggerExit(other);
                        break;
                }
            } else {
                switch (phase) {
                    case Phase::Enter:
                        receiver.OnCollisionEnter(collision);
                        break;
                    case Phase::Stay:
                        receiver.OnCollisionStay(collision);
                        break;
                    case Phase::Exit:
                        receiver.OnCollisionExit(collision);
                        break;
                }
            }
        }
    }
}

}  // namespace engine
