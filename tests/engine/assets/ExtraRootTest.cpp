/*
 * Checks a catalogue that has a second root besides its content root. A file missing from the
 * content root is looked for in the second, and a file in both is read from the content root. An
 * address that is refused, or that leads outside through a symlink, fails without that fallback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::AssetCatalogue;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The build writes generated tables to a second root; the authored content root still wins.
TEST(ExtraRoot, FilesMissingUnderTheContentRootAreFoundThereAndTheContentRootWins) {
  ContentDir content;
  const auto generated = content.outside() / "generated";
  ContentDir::WriteAt(generated / "tables/LevelCfg.bytes", "built");
  ContentDir::WriteAt(generated / "tables/Both.bytes", "generated copy");
  content.Write("tables/Both.bytes", "authored copy");
  AssetCatalogue catalogue(content.root());
  // Shows that the file is out of reach until the root is added, so the later read must come from
  // there.
  EXPECT_FALSE(catalogue.Exists("tables/LevelCfg.bytes"));
  catalogue.AddContentRoot(generated);

  auto built = catalogue.ReadBytes("tables/LevelCfg.bytes");
  ASSERT_TRUE(built) << built.error();
  EXPECT_EQ(Text(built.value()), "built");
  EXPECT_EQ(Text(catalogue.ReadBytes("tables/Both.bytes").value()), "authored copy");
  auto missing = catalogue.ReadBytes("tables/None.bytes");
  ASSERT_FALSE(missing);
  // Even with two roots searched, the message names the content root.
  EXPECT_NE(missing.error().find("not found under content root '" + content.root().string() + "'"),
            std::string::npos)
      << missing.error();
}

TEST(ExtraRoot, AnAddressRefusedOrEscapingIsNotLookedForInTheExtraRoot) {
  ContentDir content;
  const auto generated = content.outside() / "generated";
  ContentDir::WriteAt(generated / "secret.bytes", "x");
  ContentDir::WriteAt(content.outside() / "outside.bytes", "x");
  AssetCatalogue catalogue(content.root());
  catalogue.AddContentRoot(generated);
  // The first address points at a file that exists in the extra root, yet its ".." gets it refused
  // before any root matters.
  for (const char* address : {"../generated/secret.bytes", "/etc/passwd", "tables//x.bytes"}) {
    auto read = catalogue.ReadBytes(address);
    ASSERT_FALSE(read) << address;
    EXPECT_NE(read.error().find("refused"), std::string::npos) << read.error();
  }
  content.Link("escape", content.outside());
  EXPECT_FALSE(catalogue.ReadBytes("escape/outside.bytes"));
  // The same file reads well by its plain address, so the failures above are not due to a broken
  // extra root.
  EXPECT_TRUE(catalogue.ReadBytes("secret.bytes"));
}

}  // namespace
