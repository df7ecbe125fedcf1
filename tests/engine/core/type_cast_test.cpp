#include "engine/core/type_cast.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
};
struct Ability : Base {};
struct Fire : Ability {};
struct Other : Base {};
struct Noisy {
    virtual ~Noisy() = default;
    int loudness = 3;
};
// The interface sits at an offset inside the object, so a wrong kept offset would show.
struct Both : Ability, Noisy {};

// The kept answers must agree with dynamic_cast for every pairing, on the first ask and on every
// repeat, whichever order the types are met in.
TEST(FastCast, AgreesWithDynamicCastOnFirstAndRepeatedAsks) {
    Ability ability;
    Fire fire;
    Other other;
    Both both;
    Base* objects[] = {&ability, &fire, &other, &both};
    for (int round = 0; round < 3; ++round) {
        for (Base* object : objects) {
            EXPECT_EQ(engine::FastCast<Ability>(object), dynamic_cast<Ability*>(object));
            EXPECT_EQ(engine::FastCast<Fire>(object), dynamic_cast<Fire*>(object));
            EXPECT_EQ(engine::FastCast<Other>(object), dynamic_cast<Other*>(object));
            EXPECT_EQ(engine::FastCast<Noisy>(object), dynamic_cast<Noisy*>(object));
        }
    }
    Noisy* noisy = engine::FastCast<Noisy>(static_cast<Base*>(&both));
    ASSERT_NE(noisy, nullptr);
    EXPECT_EQ(noisy->loudness, 3);
    const Base* constant = &fire;
    EXPECT_EQ(engine::FastCast<const Fire>(constant), &fire);
    EXPECT_EQ(engine::FastCast<Fire>(static_cast<Base*>(nullptr)), nullptr);
}

}  // namespace
