#include "progression/saving/saving.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "progression/saving/save_chunk.h"
#include "support/runtime_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SavingTest : public veyran::testing::RuntimeTest {};

TEST_F(SavingTest, ChunksRegisteredBeforeASlotExistsAreKeptOnceInOrder) {
    SaveChunk coins("coins");
    SaveChunk options("options");
    Saving::AddSaveChunk(coins);
    Saving::AddSaveChunk(options);
    Saving::AddSaveChunk(coins);
    EXPECT_THAT(Saving::cachedChunks(), ElementsAre(&coins, &options));
}

TEST_F(SavingTest, DisposedAndDestroyedChunksAreForgotten) {
    SaveChunk whitebox("whitebox");
    auto customValues = std::make_unique<SaveChunk>("customValues");
    Saving::AddSaveChunk(whitebox);
    Saving::AddSaveChunk(*customValues);
    whitebox.Dispose();
    customValues.reset();
    EXPECT_TRUE(whitebox.disposed());
    EXPECT_THAT(Saving::cachedChunks(), IsEmpty());
}

}  // namespace
