/*
 * Loads assets through AssetCatalogue from files the tests write themselves, and checks the
 * result, the cache and the exact error text. An address is first checked, then looked up under
 * the content root, then handed to the loader whose registered suffix fits best; with no fitting
 * loader the file becomes a BytesAsset. Successful loads are cached by address, failed ones are
 * not. Loaders may call back into the catalogue for dependencies, which is how error chains and
 * cycles arise. Loaders have to be registered before the load that needs them, and no catalogue is
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/BytesAsset.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::Asset;
using engine::AssetCatalogue;
using engine::BytesAsset;
using engine::LoadRequest;
using AssetResult = engine::Result<std::shared_ptr<Asset>>;

TEST(LoadSync, CachesByAddressAndSetsTheAddress) {
  ContentDir content;
  content.Write("Assets/Prefabs/Materials/fur 0.mat", "grey");
  AssetCatalogue catalogue(content.root());
  int calls = 0;
  catalogue.RegisterLoader(".mat", TaggedLoader("mat", &calls));

  auto first = catalogue.LoadSync("Assets/Prefabs/Materials/fur 0.mat");
  ASSERT_TRUE(first.ok()) << first.error();
  // Changing the file between the two loads makes a second read visible: the result must still say
  // "grey", so a cached asset is returned without picking up the new contents.
  content.Write("Assets/Prefabs/Materials/fur 0.mat", "changed on disk");
  auto second = catalogue.LoadSync("Assets/Prefabs/Materials/fur 0.mat");
  ASSERT_TRUE(second.ok()) << second.error();

  // Compares pointers, not contents: both loads must return the same object.
  EXPECT_EQ(first.value(), second.value());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(catalogue.IsCached("Assets/Prefabs/Materials/fur 0.mat"));
  EXPECT_EQ(first.value()->address(), "Assets/Prefabs/Materials/fur 0.mat");
  auto typed = std::dynamic_pointer_cast<TaggedAsset>(second.value());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->text, "grey");
}

// Takes one address through three states: no file, a file the loader rejects, and a good file. The
// loader runs 0, 1 and 2 times in total, so a missing file stops before the loader, and the
// rejected load is tried afresh instead of being answered from a remembered failure.
TEST(LoadSync, FailuresAreNotCachedSoALaterLoadRetries) {
  ContentDir content;
  AssetCatalogue catalogue(content.root());
  int calls = 0;
  catalogue.RegisterLoader(".mat", TaggedLoader("mat", &calls));

  auto missing = catalogue.LoadSync("late.mat");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(),
            "asset 'late.mat' not found under content root '" + content.root().string() + "'");
  EXPECT_EQ(calls, 0);

  content.Write("late.mat", "bad");
  auto failed = catalogue.LoadSync("late.mat");
  ASSERT_FALSE(failed.ok());
  // The loader supplies only "the file says bad"; the part naming the asset is put in front of it
  // by the catalogue.
  EXPECT_EQ(failed.error(), "asset 'late.mat' failed to load: the file says bad");
  EXPECT_FALSE(catalogue.IsCached("late.mat"));

  content.Write("late.mat", "good");
  auto loaded = catalogue.LoadSync("late.mat");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(std::dynamic_pointer_cast<TaggedAsset>(loaded.value())->text, "good");
  EXPECT_EQ(calls, 2);
}

TEST(LoadSync, RefusedAddressesNeverReachALoader) {
  ContentDir content;
  // Writes a real file outside the content root, so that the refusal is not just a matter of
  // nothing being there to load.
  ContentDir::WriteAt(content.outside() / "secret.mat", "x");
  AssetCatalogue catalogue(content.root());
  int calls = 0;
  catalogue.RegisterLoader(".mat", TaggedLoader("mat", &calls));

  auto refused = catalogue.LoadSync("../secret.mat");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "asset address '../secret.mat' refused: it has a '..' segment");
  EXPECT_EQ(calls, 0);
}

// The tag also selects the type the test expects: TaggedAsset when it is set, BytesAsset when it
// is empty.
struct SuffixCase {
  std::string address;
  std::string expectedTag;  // empty: raw bytes
};

// When several registered suffixes fit, the longest wins. "settings/GMSettings.asset.json" ends in
// both ".json" (5 characters) and ".asset.json" (11), so the "asset.json" loader must get it.
TEST(LoadSync, PicksTheLoaderWithTheLongestMatchingSuffix) {
  const std::vector<std::pair<std::string, std::string>> loaders = {
      {".json", "json"},     {".asset.json", "asset.json"},
      {".prefab", "prefab"}, {".spriteatlas", "spriteatlas"},
      {"atlas", "atlas"},  // no leading dot: one is added
      {".bytes", "bytes"},   {".tables.bytes", "tables.bytes"},
  };
  // The less obvious rows: "LOUD.PREFAB" and "fur 0.Asset.JSON" show that case is ignored,
  // "table.json.raw" has a known suffix only in the middle, "other.asset" has just the first part
  // of ".asset.json", and "prefab" lacks the dot that the registered ".prefab" requires. The last
  // three fall back to raw bytes.
  const std::vector<SuffixCase> cases = {
      {"a/b.json", "json"},
      {"settings/GMSettings.asset.json", "asset.json"},
      {"ui/icons.spriteatlas", "spriteatlas"},
      {"ui/small.atlas", "atlas"},
      {"groups/g_corner_l.prefab", "prefab"},
      {"LOUD.PREFAB", "prefab"},
      {"fur 0.Asset.JSON", "asset.json"},
      {"other.asset", ""},
      {"levels.tables.bytes", "tables.bytes"},
      {"levels.bytes", "bytes"},
      {"table.json.raw", ""},
      {"notes.txt", ""},
      {"prefab", ""},
  };
  // Both registration orders must choose the same loader.
  for (bool reversed : {false, true}) {
    // Built anew in each pass, so loaders registered in the first order cannot affect the second.
    ContentDir content;
    AssetCatalogue catalogue(content.root());
    for (std::size_t i = 0; i < loaders.size(); ++i) {
      // Walks the list backwards in the second pass: with 7 loaders, i = 0 takes entry 6 and i = 6
      // takes entry 0.
      const auto& [extension, tag] = loaders[reversed ? loaders.size() - 1 - i : i];
      catalogue.RegisterLoader(extension, TaggedLoader(tag));
    }
    for (const SuffixCase& c : cases) {
      // Adds the address and the order to a failure message, since the checks below sit on the
      // same lines for each case.
      SCOPED_TRACE(c.address + (reversed ? " (reversed)" : ""));
      // The body contains the address, so the text checks below would also catch an asset read
      // from the wrong file.
      content.Write(c.address, "body of " + c.address);
      auto loaded = catalogue.LoadSync(c.address);
      ASSERT_TRUE(loaded.ok()) << loaded.error();
      if (c.expectedTag.empty()) {
        auto bytes = std::dynamic_pointer_cast<BytesAsset>(loaded.value());
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes->text(), "body of " + c.address);
      } else {
        auto tagged = std::dynamic_pointer_cast<TaggedAsset>(loaded.value());
        ASSERT_NE(tagged, nullptr);
        EXPECT_EQ(tagged->tag, c.expectedTag);
        EXPECT_EQ(tagged->text, "body of " + c.address);
      }
    }
  }
}

// "PREFAB" is brought to the form ".prefab" (dot added, lower case) before it is stored. It
// therefore meets the earlier entry and replaces it, leaving one extension in the list and "new"
// as the loader used.
TEST(LoadSync, RegisteringAnExtensionAgainReplacesItsLoader) {
  ContentDir content;
  content.Write("a.prefab", "x");
  AssetCatalogue catalogue(content.root());
  catalogue.RegisterLoader(".prefab", TaggedLoader("old"));
  catalogue.RegisterLoader("PREFAB", TaggedLoader("new"));
  EXPECT_EQ(catalogue.RegisteredExtensions(), std::vector<std::string>{".prefab"});
  auto loaded = catalogue.LoadAs<TaggedAsset>("a.prefab");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.value()->tag, "new");
}

// Registers in a different order from the one expected back. The lengths are 11, 6, 5 and 4; no
// two are equal, so this test does not settle how ties are ordered.
TEST(LoadSync, RegisteredExtensionsAreListedLongestFirst) {
  ContentDir content;
  AssetCatalogue catalogue(content.root());
  for (const char* extension : {".json", ".mat", ".asset.json", ".bytes"})
    catalogue.RegisterLoader(extension, TaggedLoader(extension));
  EXPECT_EQ(catalogue.RegisteredExtensions(),
            (std::vector<std::string>{".asset.json", ".bytes", ".json", ".mat"}));
}

// RegisterLoader reports a refusal through the error log, so the test captures the log and also
// checks that nothing was registered. The four refusals are an empty extension, a lone dot, an
// extension with a slash, and a valid extension with an empty loader.
TEST(LoadSync, RefusesBadLoaderRegistrationsWithALogLine) {
  ContentDir content;
  content.Write("x.prefab", "x");
  AssetCatalogue catalogue(content.root());
  // Has to exist before the registrations below, or their log lines would not be collected.
  ErrorCapture errors;
  catalogue.RegisterLoader("", TaggedLoader("empty"));
  catalogue.RegisterLoader(".", TaggedLoader("dot"));
  catalogue.RegisterLoader("a/.prefab", TaggedLoader("slash"));
  catalogue.RegisterLoader(".prefab", engine::Loader{});
  EXPECT_TRUE(catalogue.RegisteredExtensions().empty());
  // Stops the test on a wrong count, because the lines below index into the list. One line per
  // refusal, in call order, puts the slash at index 2 and the empty loader at index 3.
  ASSERT_EQ(errors.lines.size(), 4u);
  EXPECT_NE(errors.lines[2].find("'a/.prefab' refused"), std::string::npos) << errors.lines[2];
  EXPECT_NE(errors.lines[3].find("empty loader for '.prefab'"), std::string::npos) << errors.lines[3];
}

TEST(LoadSync, FilesWithoutALoaderLoadAsTheirExactBytes) {
  ContentDir content;
  // The length is passed explicitly because the data starts with a zero byte; built from the
  // literal alone, the string would end there and be empty.
  const std::string binary("\x00\x01\xff\x7f table\n\x00", 11);
  content.Write("tables/levels.bytes", binary);
  content.Write("empty.bytes", "");
  AssetCatalogue catalogue(content.root());
  // A loader for another suffix is present, so the fallback is chosen because nothing matches and
  // not because the catalogue has no loaders.
  catalogue.RegisterLoader(".prefab", TaggedLoader("prefab"));

  auto loaded = catalogue.LoadAs<BytesAsset>("tables/levels.bytes");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(loaded.value()->bytes(), std::vector<std::uint8_t>(binary.begin(), binary.end()));
  EXPECT_EQ(loaded.value()->text(), binary);
  EXPECT_EQ(loaded.value()->address(), "tables/levels.bytes");

  // An empty file is a successful load with no bytes, not an error.
  auto empty = catalogue.LoadAs<BytesAsset>("empty.bytes");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty.value()->bytes().empty());
}

// With no loader registered the file loads as a BytesAsset, so the load itself succeeds and only
// the conversion to TaggedAsset fails. The caller gets an error naming the address instead of a
// null pointer.
TEST(LoadSync, LoadAsNamesTheAddressOnATypeMismatch) {
  ContentDir content;
  content.Write("levels.bytes", "x");
  AssetCatalogue catalogue(content.root());
  auto wrong = catalogue.LoadAs<TaggedAsset>("levels.bytes");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(), "asset 'levels.bytes' is not of the requested type");
}

TEST(LoadSync, LoaderMisbehaviourBecomesAnError) {
  struct Case {
    std::string name;
    engine::Loader loader;
    std::string error;
  };
  // An int carries no message, so the second error uses a fixed phrase where the first one quotes
  // the exception text. The third loader reports no failure but hands back a null pointer, which
  // must still not count as a loaded asset. The lambdas spell out their return type because a body
  // that only throws would otherwise be deduced as void.
  const std::vector<Case> cases = {
      {"throws", [](const LoadRequest&) -> AssetResult { throw std::runtime_error("bad header"); },
       "asset 'thing.odd' failed to load: the '.odd' loader threw: bad header"},
      {"throws a non-exception", [](const LoadRequest&) -> AssetResult { throw 42; },
       "asset 'thing.odd' failed to load: the '.odd' loader threw a non-standard exception"},
      {"returns null", [](const LoadRequest&) -> AssetResult { return std::shared_ptr<Asset>(); },
       "asset 'thing.odd' failed to load: the '.odd' loader returned no asset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentDir content;
    content.Write("thing.odd", "x");
    AssetCatalogue catalogue(content.root());
    catalogue.RegisterLoader(".odd", c.loader);
    auto loaded = catalogue.LoadSync("thing.odd");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), c.error);
    EXPECT_FALSE(catalogue.IsCached("thing.odd"));
  }
}

/// A prefab-like asset that holds the asset its file names.
struct Holder : Asset {
  // Shares ownership of the dependency; stays null when the file names none.
  std::shared_ptr<Asset> dependency;
};

// Makes a loader that takes the first line of its file as the address of a dependency and loads it
// through the same catalogue. Nested loads thus use the same cache and are covered by the same
// cycle check as the outer one.
engine::Loader HolderLoader() {
  return [](const LoadRequest& request) -> AssetResult {
    std::ifstream in(request.file);
    std::string dependency;
    std::getline(in, dependency);
    auto holder = std::make_shared<Holder>();
    // An empty file ends the chain: the holder is returned without a dependency.
    if (!dependency.empty()) {
      auto loaded = request.catalogue.LoadSync(dependency);
      // Passes the inner error on unchanged; the catalogue puts this asset's own "failed to load"
      // part in front of it.
      if (!loaded) return AssetResult::Fail(loaded.error());
      holder->dependency = loaded.value();
    }
    return std::shared_ptr<Asset>(holder);
  };
}

TEST(LoadSync, LoadersLoadDependenciesThroughTheCatalogue) {
  ContentDir content;
  content.Write("groups/g.prefab", "materials/fur.mat");
  content.Write("materials/fur.mat", "fluffy");
  AssetCatalogue catalogue(content.root());
  catalogue.RegisterLoader(".prefab", HolderLoader());
  catalogue.RegisterLoader(".mat", TaggedLoader("mat"));

  auto prefab = catalogue.LoadAs<Holder>("groups/g.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  auto material = catalogue.LoadSync("materials/fur.mat");
  ASSERT_TRUE(material.ok()) << material.error();
  // The same pointer on both sides shows that the material loaded from inside the prefab's loader
  // was cached under its own address and then reused.
  EXPECT_EQ(prefab.value()->dependency, material.value());
}

// Covers a chain that ends in a missing file, a cycle of two files and a file that names itself.
// Each level that fails adds its own prefix, so the message reads from the requested asset inwards
// to the cause.
TEST(LoadSync, DependencyErrorsNameTheWholeChain) {
  ContentDir content;
  content.Write("a.prefab", "b.prefab");
  content.Write("b.prefab", "missing.mat");
  content.Write("loop/x.prefab", "loop/y.prefab");
  content.Write("loop/y.prefab", "loop/x.prefab");
  content.Write("self.prefab", "self.prefab");
  content.Write("fine.prefab", "");
  AssetCatalogue catalogue(content.root());
  catalogue.RegisterLoader(".prefab", HolderLoader());
  const std::string root = content.root().string();

  auto missing = catalogue.LoadSync("a.prefab");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(),
            "asset 'a.prefab' failed to load: asset 'b.prefab' failed to load: asset 'missing.mat' "
            "not found under content root '" +
                root + "'");

  // Loading x starts y, which asks for x again while x is still being loaded. That second request
  // is refused, and its message lists the path x -> y -> x.
  auto loop = catalogue.LoadSync("loop/x.prefab");
  ASSERT_FALSE(loop.ok());
  EXPECT_EQ(
      loop.error(),
      "asset 'loop/x.prefab' failed to load: asset 'loop/y.prefab' failed to load: asset address "
      "'loop/x.prefab' refused: it depends on itself (loop/x.prefab -> loop/y.prefab -> loop/x.prefab)");

  auto self = catalogue.LoadSync("self.prefab");
  ASSERT_FALSE(self.ok());
  EXPECT_NE(self.error().find("(self.prefab -> self.prefab)"), std::string::npos) << self.error();

  // Nothing of the failed chains stays half-loaded.
  EXPECT_FALSE(catalogue.IsCached("loop/x.prefab"));
  EXPECT_FALSE(catalogue.IsCached("loop/y.prefab"));
  // Uses the same loader after three failed chains, to show that they do not block later loads.
  EXPECT_TRUE(catalogue.LoadSync("fine.prefab").ok());
}

}  // namespace
