#include <gtest/gtest.h>

#include "content/sandbox/sandbox_fixture.h"
#include "engine/audio/audio.h"

namespace {

using ShippedAudioCatalogTest = sandbox_test::SandboxTest;

// The options write these three buses and the music director plays these tracks; a path missing
// from the catalog would play nothing.
TEST_F(ShippedAudioCatalogTest, BootLoadsTheMixerBusesAndTheMusicTracks) {
    for (const char* bus : {"vca:/SFX", "vca:/Music", "vca:/Dialog"})
        EXPECT_TRUE(engine::Audio::GetBus(bus).IsValid()) << bus;
    for (const char* track :
         {"event:/Music/Forest", "event:/Music/Snow", "event:/Music/City", "event:/Music/Tutorial"})
        EXPECT_TRUE(engine::Audio::HasEvent(track)) << track;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "audio catalog"), 0);
}

}  // namespace
