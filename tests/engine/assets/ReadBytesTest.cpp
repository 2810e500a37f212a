/*
 * Reads files as raw bytes through AssetCatalogue::ReadBytes, which applies the catalogue's
 * address checks but neither caches the result nor needs a loader. The tests compare exact
 * contents, then exact error texts, then the size limit. That limit is state of the catalogue and
 * also applies when LoadSync falls back to raw bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/BytesAsset.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::AssetCatalogue;

// Copies by iterator range, so zero bytes inside the text are kept.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ReadBytes, ReturnsTheFileExactlyAndReadsItAgainEachTime) {
  ContentDir content;
  // The explicit length keeps the leading zero byte from ending the string at once.
  const std::string table("\x00\x10\xff levels\r\n\x00", 12);
  content.Write("tables/levels.bytes", table);
  content.Write("empty.bytes", "");
  AssetCatalogue catalogue(content.root());

  auto bytes = catalogue.ReadBytes("tables/levels.bytes");
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ(bytes.value(), Bytes(table));
  EXPECT_FALSE(catalogue.IsCached("tables/levels.bytes"));

  // Unlike LoadSync, a second read must show the new contents.
  content.Write("tables/levels.bytes", "v2");
  EXPECT_EQ(catalogue.ReadBytes("tables/levels.bytes").value(), Bytes("v2"));

  auto empty = catalogue.ReadBytes("empty.bytes");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty.value().empty());
}

TEST(ReadBytes, ReportsBadAddressesAndMissingFiles) {
  ContentDir content;
  content.Write("folder/inner.bytes", "x");
  AssetCatalogue catalogue(content.root());
  const std::string root = content.root().string();
  struct Case {
    std::string address;
    std::string error;
  };
  // The absolute path is refused for its form, whether or not such a file exists. "folder" does
  // exist, created along with the file inside it, so its message adds why it does not count as
  // found.
  for (const Case& c : std::vector<Case>{
           {"/etc/hostname",
            "asset address '/etc/hostname' refused: it is absolute; addresses are relative to the content "
            "root"},
           {"missing.bytes", "asset 'missing.bytes' not found under content root '" + root + "'"},
           {"folder",
            "asset 'folder' not found under content root '" + root + "' (it is a folder, not a file)"},
       }) {
    auto read = catalogue.ReadBytes(c.address);
    ASSERT_FALSE(read.ok()) << c.address;
    EXPECT_EQ(read.error(), c.error);
  }
}

TEST(ReadBytes, RefusesFilesOverTheReadLimit) {
  ContentDir content;
  content.Write("fits.bytes", "1234");
  content.Write("big.bytes", "12345");
  AssetCatalogue catalogue(content.root());
  // The default limit is 256 MiB, or 268435456 bytes.
  EXPECT_EQ(catalogue.readLimit(), 256ull * 1024 * 1024);
  // The limit is inclusive: with 4 set, the 4-byte file is read and the 5-byte file is refused.
  catalogue.SetReadLimit(4);

  auto fits = catalogue.ReadBytes("fits.bytes");
  ASSERT_TRUE(fits.ok()) << fits.error();
  EXPECT_EQ(fits.value(), Bytes("1234"));

  const std::string refused =
      "asset address 'big.bytes' refused: its file is 5 bytes, over the read limit of 4 bytes";
  auto big = catalogue.ReadBytes("big.bytes");
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error(), refused);
  // The raw-bytes fallback of LoadSync obeys the same limit.
  auto loaded = catalogue.LoadSync("big.bytes");
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), refused);
  EXPECT_TRUE(catalogue.LoadAs<engine::BytesAsset>("fits.bytes").ok());
}

}  // namespace
