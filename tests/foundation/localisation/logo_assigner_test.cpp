/*
 * Checks that a LogoAssigner puts the logo for the device's language on an image as soon as it
 * becomes active, and does so once. It uses the image it was given, or else the one on its own
 * object, and takes the sprite from the LogoDatabase asset that SetUp prepares.
 */
#include "foundation/localisation/logo_assigner.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/logo_database.h"
#include "support/runtime_fixture.h"

namespace {

using engine::SystemLanguage;

class LogoAssignerTest : public veyran::testing::RuntimeTest {
protected:
    // The sprites are member initialisers, so they exist before this runs. Japanese is the second
    // entry, so a fallback to the first logo would show up as English.
    void SetUp() override {
        engine::Assets::Create<LogoDatabase>("Logos")->SetLogos(
            {{SystemLanguage::English, english}, {SystemLanguage::Japanese, japanese}});
        engine::SystemInfo::SetSystemLanguage(SystemLanguage::Japanese);
    }

    engine::Sprite* english = engine::Assets::Create<engine::Sprite>("Logo EN");
    engine::Sprite* japanese = engine::Assets::Create<engine::Sprite>("Logo JA");
};

TEST_F(LogoAssignerTest, FillsTheImageOnItsObjectWhenCreated) {
    engine::GameObject* object = engine::GameObject::Create("Title");
    auto* image = object->AddComponent<engine::Image>();
    auto* assigner = object->AddComponent<LogoAssigner>();

    EXPECT_EQ(image->sprite().Get(), japanese);
    EXPECT_EQ(assigner->logoImage(), image);

    // Once only: a later change of device language leaves it.
    engine::SystemInfo::SetSystemLanguage(SystemLanguage::English);
    StepFrames();
    EXPECT_EQ(image->sprite().Get(), japanese);
}

TEST_F(LogoAssignerTest, FillsTheImageItWasGivenInstead) {
    engine::GameObject* object = engine::GameObject::Create("Title");
    // On an active object AddComponent would fill the image at once; keeping it inactive leaves
    // time to call SetLogoImage first.
    object->SetActive(false);
    auto* own = object->AddComponent<engine::Image>();
    auto* given = engine::GameObject::Create("Logo")->AddComponent<engine::Image>();
    object->AddComponent<LogoAssigner>()->SetLogoImage(given);
    object->SetActive(true);

    EXPECT_EQ(given->sprite().Get(), japanese);
    EXPECT_EQ(own->sprite().Get(), nullptr);
}

TEST_F(LogoAssignerTest, WithoutAnImageSaysSo) {
    // The error is expected from AddComponent itself, with no frame stepped.
    engine::GameObject::Create("Bare")->AddComponent<LogoAssigner>();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "LogoAssigner on \"Bare\": no image to show the logo on"));
}

}  // namespace
