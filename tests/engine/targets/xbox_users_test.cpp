/*
 * Drives the static list of signed-in users through sign-in, a repeated sign-in, sign-out and a
 * change of runtime, looking users up by id in between.
 */
#include "engine/targets/xbox_users.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

using engine::XboxUser;
using engine::XboxUsers;

class XboxUsersTest : public veyran::testing::RuntimeTest {};

TEST_F(XboxUsersTest, UsersAreFoundByIdUntilTheySignOutAndEveryRuntimeStartsWithNone) {
    XboxUsers::SignIn({11, "Ada"});
    XboxUsers::SignIn({22, "<null>"});
    XboxUsers::SignIn({22, "Bram"});  // the same user again, now with an online id
    ASSERT_NE(XboxUsers::FindUser(22), nullptr);
    EXPECT_EQ(XboxUsers::FindUser(22)->onlineId, "Bram");
    EXPECT_EQ(XboxUsers::signedIn().size(), 2u);

    XboxUsers::SignOut(99);  // nobody by that id
    XboxUsers::SignOut(11);
    EXPECT_EQ(XboxUsers::FindUser(11), nullptr);
    EXPECT_TRUE(XboxUsers::AnyoneSignedIn());

    // The old runtime is gone before the new one is built. Bram is still signed in at this point,
    // so an empty list afterwards shows that nothing carried over.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_FALSE(XboxUsers::AnyoneSignedIn());
}

}  // namespace
