/*
 * Walks a player through three volumes and checks how the controller reacts: the first two each
 * send the cat's follower down an escape path with a sound, the third shows a hidden basket.
 * SetUp() builds the cat, paths, volumes and basket, and Controller() wires them together; a test
 * can take a piece away again before the first frame. The player is teleported from volume to
 * volume, with two frames stepped after each move so that the entry is noticed.
 */
#include "world/setpieces/cat_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "support/printers.h"
#include "world/movers/movers_world.h"

namespace {

using engine::LogLevel;
using engine::Vector3;

constexpr const char* kFlee = "event:/Cat/Flee";

// A cat on a follower at (0, 0, 30), its two escape paths (10 m along +x from the origin, and 10 m
// from (0, 0, 50)), three volumes along the road at z = 10, 20 and 40, and a hidden basket.
class CatControllerTest : public movers_test::MoversWorld {
protected:
    void SetUp() override {
        engine::AudioCatalog catalog;
        // The sound lasts half a second, far less than the first run, yet the tests count it
        // afterwards: they rely on records of finished sounds being kept.
        catalog.events.push_back({.path = kFlee, .lengthMs = 500});
        engine::Audio::LoadCatalog(catalog);
        engine::GameObject* cat = engine::GameObject::Create("Cat");
        cat->transform().SetPosition({0, 0, 30});
        follower = cat->AddComponent<PathFollowerObj>();
        follower->SetSpeeds(2, 4, 8);
        follower->SetAcceleration(10);
        follower->SetSpeedState(PathFollowerObj::SpeedState::normal);
        first = StraightPath(10, "First Escape");
        second = StraightPath(10, "Second Escape");
        // Puts the second path's start 50 m from the first one's, so the sound position shows
        // whether the cat's own place or the path's start was used.
        second->transform().SetPosition({0, 0, 50});
        volumes = {Volume({0, 1, 10}), Volume({0, 1, 20}), Volume({0, 1, 40})};
        basket = engine::GameObject::Create("Basket");
        basket->SetActive(false);
    }

    CatController* Controller() {
        auto* controller = engine::GameObject::Create("Cat Controller")->AddComponent<CatController>();
        controller->SetPathFollower(follower);
        controller->SetPaths({first, second});
        controller->SetTriggers(volumes[0], volumes[1], volumes[2]);
        controller->SetInteractable(basket);
        controller->SetFleeEvent(kFlee);
        return controller;
    }

    static std::vector<Vector3> FleeSounds() {
        std::vector<Vector3> at;
        // Keeps the order in which the records are listed; the walk-through reads entry 1 as the
        // second flee.
        for (const engine::AudioInstanceRecord* played : engine::Audio::InstancesOf(kFlee))
            if (played->oneShot) at.push_back(played->attributes.position);
        return at;
    }

    PathFollowerObj* follower = nullptr;
    engine::PathComponent* first = nullptr;
    engine::PathComponent* second = nullptr;
    std::vector<TriggerObject*> volumes;
    engine::GameObject* basket = nullptr;
};

TEST_F(CatControllerTest, TheVolumesSendTheCatDownEachPathWithItsFleeSoundAndTheLastShowsTheBasket) {
    Controller();
    engine::GameObject* player = Walker({0, 0, 0}, true);
    StepFrames(2);
    EXPECT_FALSE(follower->moving());
    EXPECT_TRUE(FleeSounds().empty());

    player->transform().SetPosition({0, 0, 10});
    StepFrames(2);
    EXPECT_EQ(follower->currentPath(), first);
    EXPECT_TRUE(follower->moving());
    ASSERT_EQ(FleeSounds().size(), 1u);
    // Long enough for the cat to finish its 10 m run, so the next flee starts from a known place,
    // (10, 0, 0).
    StepSeconds(4);
    EXPECT_FALSE(follower->moving()) << "ran to the end of the first path";
    EXPECT_FALSE(basket->activeSelf());

    player->transform().SetPosition({0, 0, 20});
    StepFrames(2);
    EXPECT_EQ(follower->currentPath(), second);
    ASSERT_EQ(FleeSounds().size(), 2u);
    EXPECT_NEAR(glm::distance(FleeSounds()[1], Vector3{10, 0, 0}), 0, 0.5f)
        << "played where the cat set off from, the end of its first run";

    player->transform().SetPosition({0, 0, 40});
    StepFrames(2);
    EXPECT_TRUE(basket->activeSelf());
    EXPECT_EQ(FleeSounds().size(), 2u) << "the basket comes silently";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct MissingCase {
    const char* name;
    // The number picks which setter is called again with a hole in it. Paths 1 and 2 are broken in
    // different ways: a null entry for the first, a list that is too short for the second.
    int missing;        // 0: the follower, 1..2: that path, 3..5: that volume, 6: the basket
    const char* error;  // the one error told at start; empty: none
};

class CatControllerMissingTest : public CatControllerTest,
                                 public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CatControllerMissingTest, AMissingPieceIsToldOnceAtStartAndTheRestOfTheSetPieceStillPlays) {
    const MissingCase& c = GetParam();
    CatController* controller = Controller();
    // These setters run before any frame is stepped, so the controller starts up with the piece
    // already missing.
    if (c.missing == 0) controller->SetPathFollower(nullptr);
    if (c.missing == 1) controller->SetPaths({nullptr, second});
    if (c.missing == 2) controller->SetPaths({first});
    if (c.missing >= 3 && c.missing <= 5) {
        std::vector<TriggerObject*> set = volumes;
        // Cases 3 to 5 map to indices 0 to 2, so 4 clears volumes[1], the one at z = 20.
        set[c.missing - 3] = nullptr;
        controller->SetTriggers(set[0], set[1], set[2]);
    }
    if (c.missing == 6) controller->SetInteractable(nullptr);
    engine::GameObject* player = Walker({0, 0, 0}, true);
    StepFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), *c.error ? 1 : 0) << c.error;
    if (*c.error) {
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
    }

    // Only two frames pass at each volume, so where the first run does start, the second volume is
    // reached long before it could end and must still switch the cat to the other path.
    for (float z : {10.0f, 20.0f, 40.0f}) {
        player->transform().SetPosition({0, 0, z});
        StepFrames(2);
        // The second run needs the follower, path 2 and volume 2. Without path 1 or volume 1 it
        // must still happen, and on the second path: a null first entry does not shift the
        // numbering.
        if (z == 20 && c.missing != 0 && c.missing != 2 && c.missing != 4) {
            EXPECT_EQ(follower->currentPath(), second);
        }
    }
    // The basket depends on its own volume and reference alone, so it appears even when the
    // follower or a path is missing.
    EXPECT_EQ(basket->activeSelf(), c.missing != 5 && c.missing != 6);
    EXPECT_EQ(log.Count(LogLevel::Error), *c.error ? 1 : 0) << "nothing more is told as the player walks on";
}

INSTANTIATE_TEST_SUITE_P(Pieces, CatControllerMissingTest,
                         ::testing::Values(MissingCase{"Follower", 0, "has no path follower"},
                                           MissingCase{"FirstPath", 1, "path 1 is missing"},
                                           MissingCase{"SecondPath", 2, "has no path 2"},
                                           MissingCase{"FirstVolume", 3, "has no volume 1"},
                                           MissingCase{"SecondVolume", 4, "has no volume 2"},
                                           MissingCase{"ThirdVolume", 5, "has no volume 3"},
                                           MissingCase{"Basket", 6, ""}),
                         veyran::testing::CaseName());

// PlayOneShot is static and needs no controller. The same position goes to both calls, and the
// single record left must carry it unchanged.
TEST_F(CatControllerTest, AnEmptyFleeEventPlaysNothing) {
    CatController::PlayOneShot("", {1, 2, 3});
    CatController::PlayOneShot(kFlee, {1, 2, 3});
    ASSERT_EQ(FleeSounds().size(), 1u);
    EXPECT_EQ(FleeSounds()[0], (Vector3{1, 2, 3}));
}

}  // namespace
