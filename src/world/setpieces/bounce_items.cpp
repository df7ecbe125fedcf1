/*
 * Runs one routine per item; the routines share the burst's settings and its landing count. Start
 * launches them through MoveItems, which picks a landing place with CalculatePos before each
 * routine begins. A routine moves its item frame by frame and reports to MoveCompleted at its end,
 * which destroys the burst once the count equals the number of items.
 */
#include "world/setpieces/bounce_items.h"

#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"

void BounceItems::Start() {
    if (_items.empty()) {
        engine::Log::Error("BounceItems \"{}\" has no items; nothing bursts and it stays. Give it its items.",
                           gameObject().name());
        return;
    }
    if (_bounceTime <= 0)
        engine::Log::Error(
            "BounceItems \"{}\": the bounce time {} is not above 0; its items land on their places at once.",
            gameObject().name(), _bounceTime);
    MoveItems();
}

void BounceItems::MoveItems() {
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        const engine::Vector3 target = CalculatePos(i);
        StartRoutine(BounceRoutine(_items[i], target));
    }
}

engine::Vector3 BounceItems::CalculatePos(int index) {
    // At least 1, so a call with no items does not divide by zero.
    const float count = static_cast<float>(std::max<size_t>(_items.size(), 1));
    // With 4 items and no variance, item 1 gets 2 pi / 4, so cos is 0 and sin is 1, and it lands
    // straight along +z.
    const float angle = 2 * engine::math::kPi * static_cast<float>(index) / count +
                        _random.Range(_angleVarianceRange.x, _angleVarianceRange.y);
    // Drawn after the angle; swapping the two draws would change the layout the seed yields.
    const float radius =
        _blastRadius * _random.Range(_blastRadiusVarianceRange.x, _blastRadiusVarianceRange.y);
    return transform().position() + engine::Vector3{std::cos(angle), 0, std::sin(angle)} * radius;
}

engine::Routine BounceItems::BounceRoutine(engine::Ref<engine::GameObject> item, engine::Vector3 target) {
    const engine::Vector3 origin = transform().position();
    if (_bounceTime <= 0) {
        if (engine::GameObject* live = item.Get()) live->transform().SetPosition(target);
    }
    float timer = _bounceTime;
    while (timer > 0) {
        // Looked up anew each frame, since the item may be destroyed while the routine is
        // suspended.
        engine::GameObject* live = item.Get();
        if (!live) break;  // an item taken away meanwhile still counts as landed
        const float u = 1 - timer / _bounceTime;
        live->transform().SetPosition(glm::mix(origin, target, engine::math::Clamp01(u)) +
                                      engine::math::Up() *
                                          (_bounceCurve.Evaluate(u) * _bounceHeightMultiplier));
        float speed = _speedCurve.Evaluate(u);
        if (speed <= 0) {
            // The timer would never run out, and the burst would never go.
            _stalledSpeed.Error(
                "BounceItems \"{}\": the speed curve is not above 0 at {:.2f} of the bounce; the bounce runs "
                "at "
                "speed 1 there. Keep the curve above 0.",
                gameObject().name(), u);
            speed = 1;
        }
        // A constant speed of 2 uses up the time twice as fast, so a 1 s bounce lasts about 0.5 s.
        timer -= engine::Time::deltaTime() * speed;
        co_await engine::NextFrame{};
    }
    MoveCompleted();
}

void BounceItems::MoveCompleted() {
    ++movesCompleted_;
    if (movesCompleted_ == static_cast<int>(_items.size())) engine::Destroy(&gameObject());
}
