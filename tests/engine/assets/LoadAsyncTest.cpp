/*
 * Pins down the timing and the handle rules of asynchronous loads. A load started between updates
 * completes in the second Update after it, whether it succeeds, fails or is already cached, and
 * its callbacks run inside that Update. Handles refer to a load owned by the catalogue: copies
 * share it, Release ends it for all copies, and a handle whose load or catalogue is gone reads as
 * invalid. The last tests cover callbacks that throw or call Update themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::AssetCatalogue;
using engine::AssetHandle;

class LoadAsync : public ::testing::Test {
 protected:
  // The content root must exist before the catalogue, which takes its path, so the order of the
  // members matters. The loader counts its runs in loaderCalls, letting tests tell a real load
  // from a shared or cancelled one.
  LoadAsync() : catalogue(content.root()) {
    catalogue.RegisterLoader(".mat", TaggedLoader("mat", &loaderCalls));
    content.Write("a.mat", "A");
    content.Write("b.mat", "B");
    content.Write("c.mat", "C");
  }

  ContentDir content;
  AssetCatalogue catalogue;
  int loaderCalls = 0;
};

TEST_F(LoadAsync, CompletesOnTheSecondUpdateAfterItStarted) {
  for (int updatesBefore : {0, 1, 4}) {
    SCOPED_TRACE("started after " + std::to_string(updatesBefore) + " updates");
    // A new catalogue for each pass starts with an update count of 0 and an empty cache.
    AssetCatalogue fresh(content.root());
    fresh.RegisterLoader(".mat", TaggedLoader("mat"));
    for (int i = 0; i < updatesBefore; ++i) fresh.Update();

    AssetHandle handle = fresh.LoadAsync("a.mat");
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    std::uint64_t completedIn = 0;
    handle.OnCompleted([&](const AssetHandle&) { completedIn = fresh.updateCount(); });

    fresh.Update();
    EXPECT_FALSE(handle.IsDone()) << "completed in the frame it started";
    EXPECT_EQ(handle.Result(), nullptr);
    fresh.Update();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Succeeded());
    // The wait is relative to the start: after 4 earlier updates the load completes in update 6.
    EXPECT_EQ(completedIn, static_cast<std::uint64_t>(updatesBefore + 2));
    EXPECT_EQ(handle.As<TaggedAsset>()->text, "A");
  }
}

TEST_F(LoadAsync, StartedInsideAnUpdateWaitsForTwoMoreUpdates) {
  AssetHandle first = catalogue.LoadAsync("a.mat");
  AssetHandle second;
  std::uint64_t secondDoneIn = 0;
  first.OnCompleted([&](const AssetHandle&) {
    second = catalogue.LoadAsync("b.mat");
    second.OnCompleted([&](const AssetHandle&) { secondDoneIn = catalogue.updateCount(); });
  });
  catalogue.Update();
  catalogue.Update();  // first completes, second starts inside this update
  ASSERT_TRUE(first.IsDone());
  ASSERT_TRUE(second.IsValid());
  // The second load started inside update 2, and that update does not count for it: update 3
  // leaves it pending and update 4 completes it.
  catalogue.Update();
  EXPECT_FALSE(second.IsDone());
  catalogue.Update();
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(secondDoneIn, 4u);
}

TEST_F(LoadAsync, AnAlreadyCachedAssetKeepsTheSameTiming) {
  auto cached = catalogue.LoadSync("a.mat");
  ASSERT_TRUE(cached.ok()) << cached.error();
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  catalogue.Update();
  EXPECT_FALSE(handle.IsDone());
  catalogue.Update();
  ASSERT_TRUE(handle.Succeeded());
  EXPECT_EQ(handle.Result(), cached.value());
  // The cached asset spares the loader a second run but does not shorten the wait, so callers see
  // one timing either way.
  EXPECT_EQ(loaderCalls, 1);
}

TEST_F(LoadAsync, CallbacksRunInRegistrationOrderAtCompletion) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  std::vector<std::string> calls;
  for (std::string name : {"first", "second", "third"}) {
    // The name is captured by value because the loop variable is gone by the time the callback
    // runs.
    handle.OnCompleted([&calls, name](const AssetHandle& done) {
      calls.push_back(name + (done.IsDone() && done.As<TaggedAsset>() ? ":loaded" : ":not loaded"));
    });
  }
  catalogue.Update();
  EXPECT_TRUE(calls.empty());
  catalogue.Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"first:loaded", "second:loaded", "third:loaded"}));
  catalogue.Update();
  EXPECT_EQ(calls.size(), 3u) << "a callback ran twice";
}

TEST_F(LoadAsync, LoadsDueTogetherCompleteInStartOrder) {
  std::vector<std::string> order;
  for (std::string address : {"c.mat", "a.mat", "b.mat"}) {
    // The returned handle is dropped at once and the load still completes: letting go of a handle
    // does not cancel it, Release does.
    catalogue.LoadAsync(address).OnCompleted(
        [&order](const AssetHandle& h) { order.push_back(h.address()); });
  }
  catalogue.Update();
  catalogue.Update();
  EXPECT_EQ(order, (std::vector<std::string>{"c.mat", "a.mat", "b.mat"}));
}

TEST_F(LoadAsync, ACallbackRegisteredAfterCompletionRunsInTheNextUpdate) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  catalogue.Update();
  catalogue.Update();
  ASSERT_TRUE(handle.IsDone());

  int late = 0;
  // Too late for the completion itself, so the callback is kept for the next Update and runs there
  // once. It does not run inside OnCompleted, which spares the caller a call in the middle of its
  // own code.
  handle.OnCompleted([&](const AssetHandle& done) {
    EXPECT_TRUE(done.Succeeded());
    ++late;
  });
  EXPECT_EQ(late, 0) << "ran inside OnCompleted";
  catalogue.Update();
  EXPECT_EQ(late, 1);
  catalogue.Update();
  EXPECT_EQ(late, 1);
}

TEST_F(LoadAsync, ACallbackRegisteredFromACompletionCallbackWaitsForTheNextUpdate) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  std::vector<std::uint64_t> ranIn;
  handle.OnCompleted([&](const AssetHandle& done) {
    ranIn.push_back(catalogue.updateCount());
    // Added while the callbacks of update 2 are running, so it waits for update 3 and does not
    // join the current round.
    done.OnCompleted([&](const AssetHandle&) { ranIn.push_back(catalogue.updateCount()); });
  });
  catalogue.Update();
  catalogue.Update();
  catalogue.Update();
  EXPECT_EQ(ranIn, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(LoadAsync, FailuresAreReportedThroughTheHandleAtCompletion) {
  struct Case {
    std::string address;
    std::string error;
  };
  content.Write("broken.mat", "bad");
  const std::vector<Case> cases = {
      {"missing.mat", "asset 'missing.mat' not found under content root '" + content.root().string() + "'"},
      {"../a.mat", "asset address '../a.mat' refused: it has a '..' segment"},
      {"broken.mat", "asset 'broken.mat' failed to load: the file says bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    AssetHandle handle = catalogue.LoadAsync(c.address);
    std::string seen;
    handle.OnCompleted([&](const AssetHandle& done) { seen = done.Error(); });
    // Even an address refused for its text alone shows no error yet; failures wait for the second
    // update just as successes do.
    EXPECT_EQ(handle.Error(), "");
    catalogue.Update();
    EXPECT_FALSE(handle.IsDone());
    catalogue.Update();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Succeeded());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(handle.Error(), c.error);
    EXPECT_EQ(seen, c.error);
    // A failed load still holds its handle until it is released.
    EXPECT_TRUE(catalogue.Release(handle).ok());
  }
}

TEST_F(LoadAsync, HandlesToOneAddressShareTheAssetAndCount) {
  AssetHandle one = catalogue.LoadAsync("a.mat");
  AssetHandle two = catalogue.LoadAsync("a.mat");
  AssetHandle copy = one;
  // Each LoadAsync call counts once and copying a handle adds nothing, so three handle objects
  // give 2.
  EXPECT_EQ(catalogue.HandleCount("a.mat"), 2u);
  EXPECT_TRUE(copy == one);
  EXPECT_FALSE(one == two);
  catalogue.Update();
  catalogue.Update();
  ASSERT_TRUE(one.Succeeded() && two.Succeeded());
  EXPECT_EQ(one.Result(), two.Result());
  EXPECT_EQ(copy.Result(), one.Result());
  EXPECT_EQ(loaderCalls, 1);

  // Releasing through the copy ends the load that "one" also refers to and lowers the count from 2
  // to 1; "two" is a load of its own and is untouched.
  EXPECT_TRUE(catalogue.Release(copy).ok());
  EXPECT_EQ(catalogue.HandleCount("a.mat"), 1u);
  EXPECT_FALSE(one.IsValid()) << "a copy's release must reach every copy";
  EXPECT_TRUE(two.IsValid());
}

TEST_F(LoadAsync, ReleasingAPendingLoadCancelsItAndItsCallbacks) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  bool ran = false;
  handle.OnCompleted([&](const AssetHandle&) { ran = true; });
  EXPECT_EQ(catalogue.PendingCount(), 1u);
  ASSERT_TRUE(catalogue.Release(handle).ok());
  EXPECT_EQ(catalogue.PendingCount(), 0u);
  for (int i = 0; i < 3; ++i) catalogue.Update();
  EXPECT_FALSE(ran);
  // No Update ran before the release, and the loader was not called, so starting a load does not
  // run it at once.
  EXPECT_EQ(loaderCalls, 0);
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.address(), "");
}

TEST_F(LoadAsync, ReleasingFromACallbackStopsTheRemainingOnes) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  std::vector<int> ran;
  handle.OnCompleted([&](const AssetHandle& done) {
    ran.push_back(1);
    // The release takes effect at once, in the middle of the callback round, so the second
    // callback is skipped.
    EXPECT_TRUE(catalogue.Release(done).ok());
  });
  handle.OnCompleted([&](const AssetHandle&) { ran.push_back(2); });
  catalogue.Update();
  catalogue.Update();
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(LoadAsync, ALateCallbackOfAHandleReleasedBeforeTheUpdateNeverRuns) {
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  catalogue.Update();
  catalogue.Update();
  bool ran = false;
  handle.OnCompleted([&](const AssetHandle&) { ran = true; });
  // The load has completed, but the late callback is still waiting for an update, and releasing
  // the handle drops it.
  ASSERT_TRUE(catalogue.Release(handle).ok());
  catalogue.Update();
  EXPECT_FALSE(ran);
}

TEST_F(LoadAsync, RefusesHandlesItCannotRelease) {
  AssetCatalogue other(content.root());
  AssetHandle foreign = other.LoadAsync("a.mat");
  AssetHandle released = catalogue.LoadAsync("a.mat");
  ASSERT_TRUE(catalogue.Release(released).ok());
  const std::string refused =
      "asset handle refused: it is empty, already released, or from another catalogue";

  // Three ways to be unusable, an empty handle, one already released and one from another
  // catalogue, share a single message.
  for (const AssetHandle& handle : {AssetHandle(), released, foreign}) {
    auto status = catalogue.Release(handle);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), refused);
  }
  EXPECT_TRUE(foreign.IsValid()) << "another catalogue's refusal must leave the handle alone";
  // The other catalogue's load of the same address is not counted here, because counts belong to
  // one catalogue.
  EXPECT_EQ(catalogue.HandleCount("a.mat"), 0u);
}

TEST_F(LoadAsync, AReusedSlotIsNotMistakenForTheReleasedLoad) {
  AssetHandle old = catalogue.LoadAsync("a.mat");
  ASSERT_TRUE(catalogue.Release(old).ok());
  // Starts right after the release, when an old handle that went by position alone could match the
  // new load. The old one must stay invalid and unequal, and releasing it again must fail and
  // leave the new load alone.
  AssetHandle fresh = catalogue.LoadAsync("b.mat");
  EXPECT_FALSE(old.IsValid());
  EXPECT_FALSE(old == fresh);
  EXPECT_EQ(old.address(), "");
  EXPECT_FALSE(catalogue.Release(old).ok());
  EXPECT_TRUE(fresh.IsValid());
  EXPECT_EQ(fresh.address(), "b.mat");
}

TEST_F(LoadAsync, OnCompletedOnAnInvalidHandleIsIgnoredWithALogLine) {
  ErrorCapture errors;
  bool ran = false;
  // The handle belongs to no catalogue, so there is no update for the callback to wait for; it is
  // dropped and one error line says so.
  AssetHandle().OnCompleted([&](const AssetHandle&) { ran = true; });
  catalogue.Update();
  EXPECT_FALSE(ran);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("OnCompleted ignored"), std::string::npos) << errors.lines[0];
}

TEST_F(LoadAsync, AHandleOutlivingItsCatalogueReadsAsInvalid) {
  AssetHandle handle;
  std::shared_ptr<engine::Asset> kept;
  {
    AssetCatalogue shortLived(content.root());
    handle = shortLived.LoadAsync("a.mat");
    shortLived.Update();
    shortLived.Update();
    // The shared pointer keeps the asset alive after the catalogue is destroyed, while the handle
    // turns invalid. The asset still knows its own address.
    kept = handle.Result();
    ASSERT_NE(kept, nullptr);
  }
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(kept->address(), "a.mat");
}

TEST_F(LoadAsync, AThrowingCallbackDoesNotStopLaterUpdates) {
  AssetHandle first = catalogue.LoadAsync("a.mat");
  first.OnCompleted([](const AssetHandle&) { throw std::runtime_error("callback failed"); });
  catalogue.Update();
  // The exception passes out of Update to its caller. If it left the catalogue counted as still
  // inside Update, the later calls would be refused like the nested one in the next test, and the
  // second load would not complete.
  EXPECT_THROW(catalogue.Update(), std::runtime_error);
  AssetHandle second = catalogue.LoadAsync("b.mat");
  catalogue.Update();
  catalogue.Update();
  EXPECT_TRUE(second.Succeeded());
}

TEST_F(LoadAsync, AnUpdateCalledFromACallbackIsRefused) {
  ErrorCapture errors;
  AssetHandle handle = catalogue.LoadAsync("a.mat");
  handle.OnCompleted([&](const AssetHandle&) { catalogue.Update(); });
  catalogue.Update();
  catalogue.Update();
  // The nested call is not counted, so the total stays at the two outer updates.
  EXPECT_EQ(catalogue.updateCount(), 2u);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("Update called from inside Update"), std::string::npos);
}

}  // namespace
