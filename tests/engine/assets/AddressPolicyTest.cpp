/*
 * Checks how asset addresses turn into files below a content root, and the exact messages given
 * when they do not. Two tables cover the address text alone: refused forms with their reasons, and
 * accepted forms that look similar. The remaining tests cover what depends on the disk, namely
 * symlinks, a linked root, missing files and folders, and finally that the catalogue's own lookups
 * follow the same rules. Each test builds its own temporary root with a folder around it that
 * counts as outside.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/assets/AddressPolicy.h"
#include "engine/assets/AssetCatalogue.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::AddressPolicy;
namespace fs = std::filesystem;

// The printed form differs from the address where that holds unprintable bytes: a tab appears as
// \x09 and a NUL as \x00.
struct RefusedCase {
  std::string address;
  std::string printed;  // how the address appears in the message
  std::string reason;   // part of the message after "refused: "
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; using the printed
// form keeps raw control bytes out of the test output.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << "'" << c.printed << "'"; }

class AddressRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AddressRefusal, IsRefusedWithItsReason) {
  ContentDir content;
  // Give every refused address a real target so that only the address itself can be the reason.
  content.Write("a/b.txt", "x");
  content.Write("b.txt", "x");
  ContentDir::WriteAt(content.outside() / "outside.txt", "x");
  AddressPolicy policy(content.root());
  const RefusedCase& c = GetParam();

  auto text = AddressPolicy::CheckText(c.address);
  ASSERT_FALSE(text.ok());
  auto resolved = policy.Resolve(c.address);
  ASSERT_FALSE(resolved.ok());
  // The text check and the full lookup must give the same message, so a caller of either sees one
  // wording.
  EXPECT_EQ(resolved.error(), text.error());
  const std::string prefix = "asset address '" + c.printed + "' refused: ";
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(resolved.error().rfind(prefix, 0), 0u) << resolved.error();
  // The search begins after the prefix, so a reason cannot be matched by characters of the address
  // quoted there.
  EXPECT_NE(resolved.error().find(c.reason, prefix.size()), std::string::npos) << resolved.error();
}

// The NUL row passes its length, 7 + 1 + 4 = 12, because a string built from the plain literal
// would end at the NUL and become the acceptable "a/b.txt".
INSTANTIATE_TEST_SUITE_P(
    Table, AddressRefusal,
    ::testing::Values(
        RefusedCase{"", "", "it is empty"}, RefusedCase{"/etc/hostname", "/etc/hostname", "it is absolute"},
        RefusedCase{"/", "/", "it is absolute"}, RefusedCase{"C:/b.txt", "C:/b.txt", "drive name"},
        RefusedCase{"d:b.txt", "d:b.txt", "drive name"}, RefusedCase{"..", "..", "'..' segment"},
        RefusedCase{"../outside.txt", "../outside.txt", "'..' segment"},
        RefusedCase{"a/../b.txt", "a/../b.txt", "'..' segment"},
        RefusedCase{"a/b.txt/..", "a/b.txt/..", "'..' segment"},
        RefusedCase{"a\\b.txt", "a\\b.txt", "backslash"},
        RefusedCase{std::string("a/b.txt\0.png", 12), "a/b.txt\\x00.png", "NUL"},
        RefusedCase{"a/\tb.txt", "a/\\x09b.txt", "control character"},
        RefusedCase{"a//b.txt", "a//b.txt", "empty segment"}, RefusedCase{"a/", "a/", "empty segment"},
        RefusedCase{"./b.txt", "./b.txt", "'.' segment"},
        RefusedCase{"a/./b.txt", "a/./b.txt", "'.' segment"}));

struct AcceptedCase {
  std::string address;
};
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << "'" << c.address << "'"; }

class AddressAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AddressAccepted, ResolvesToTheFileBelowTheRoot) {
  ContentDir content;
  const std::string& address = GetParam().address;
  content.Write(address, "x");
  AddressPolicy policy(content.root());
  auto resolved = policy.Resolve(address);
  ASSERT_TRUE(resolved.ok()) << resolved.error();
  // Both sides are canonical because the temporary folder may itself be reached through a symlink.
  EXPECT_EQ(resolved.value(), fs::canonical(content.root() / address));
  EXPECT_TRUE(AddressPolicy::CheckText(address).ok());
}

// These come close to the refused forms. "a..b" and "...hidden" contain dots, but no segment is
// exactly ".." or ".". The colon in "12:00" follows two digits and the one in "x:y.txt" is not in
// the first segment, whereas "d:b.txt" starts with a single letter and a colon and is refused.
INSTANTIATE_TEST_SUITE_P(Table, AddressAccepted,
                         ::testing::Values(AcceptedCase{"groups/g_corner_l.prefab"},
                                           AcceptedCase{"Assets/Prefabs/Materials/fur 0.mat"},
                                           AcceptedCase{"top.bytes"}, AcceptedCase{"a..b/c..txt"},
                                           AcceptedCase{"...hidden"}, AcceptedCase{"sub/x:y.txt"},
                                           AcceptedCase{"12:00/clock.txt"}));

TEST(AddressPolicy, RefusesSymlinksLeadingOutsideTheRoot) {
  ContentDir content;
  ContentDir::WriteAt(content.outside() / "secret.txt", "secret");
  ContentDir::WriteAt(content.outside() / "other/file.txt", "other");
  // Shares the root's name as a prefix: only a component-wise check tells it apart.
  ContentDir::WriteAt(content.outside() / "content-sibling/file.txt", "sibling");
  content.Link("file-link.txt", content.outside() / "secret.txt");
  // A relative target counts from the link's own folder, here the root, so it leads to secret.txt
  // in the folder above.
  content.Link("relative-link.txt", "../secret.txt");
  content.Link("folder-link", content.outside() / "other");
  content.Link("sibling-link", content.outside() / "content-sibling");
  AddressPolicy policy(content.root());

  // The text of these addresses breaks no rule and their targets exist, so the refusal has to come
  // from where the links lead.
  for (std::string address :
       {"file-link.txt", "relative-link.txt", "folder-link/file.txt", "sibling-link/file.txt"}) {
    auto resolved = policy.Resolve(address);
    ASSERT_FALSE(resolved.ok()) << address << " resolved to " << resolved.value();
    EXPECT_EQ(resolved.error(), "asset address '" + address +
                                    "' refused: it resolves outside the content root '" +
                                    content.root().string() + "'");
  }
}

TEST(AddressPolicy, FollowsSymlinksThatStayInsideTheRoot) {
  ContentDir content;
  content.Write("real/fur.mat", "m");
  content.Link("alias/fur.mat", content.root() / "real/fur.mat");
  // Links a whole folder, so the symlink is in the middle of the address and not at its end.
  content.Link("shortcut", "real");
  AddressPolicy policy(content.root());

  for (std::string address : {"alias/fur.mat", "shortcut/fur.mat"}) {
    auto resolved = policy.Resolve(address);
    ASSERT_TRUE(resolved.ok()) << resolved.error();
    // The result is the path of the real file, not of the link that led to it.
    EXPECT_EQ(resolved.value(), fs::canonical(content.root() / "real/fur.mat"));
  }
}

TEST(AddressPolicy, AcceptsARootReachedThroughASymlink) {
  ContentDir content;
  content.Write("a.txt", "x");
  fs::path linkedRoot = content.outside() / "linked-root";
  fs::create_directory_symlink(content.root(), linkedRoot);
  // The root has to be resolved as well: files resolve to paths below the real folder, and
  // compared with the link's path they would all seem to lie outside.
  AddressPolicy policy(linkedRoot);
  auto resolved = policy.Resolve("a.txt");
  ASSERT_TRUE(resolved.ok()) << resolved.error();
  EXPECT_EQ(resolved.value(), fs::canonical(content.root() / "a.txt"));
}

TEST(AddressPolicy, NamesTheAddressAndRootWhenNothingIsThere) {
  ContentDir content;
  content.Write("groups/inside.txt", "x");
  content.Link("dangling.txt", content.root() / "gone.txt");
  AddressPolicy policy(content.root());
  const std::string root = content.root().string();

  auto missing = policy.Resolve("groups/g_corner_l.prefab");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "asset 'groups/g_corner_l.prefab' not found under content root '" + root + "'");

  // The link's target would be inside the root but does not exist, so this counts as not found and
  // not as leading outside.
  auto dangling = policy.Resolve("dangling.txt");
  ASSERT_FALSE(dangling.ok());
  EXPECT_EQ(dangling.error(), "asset 'dangling.txt' not found under content root '" + root + "'");

  // A folder exists on disk but is no asset; the message says so in an added note.
  auto folder = policy.Resolve("groups");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(),
            "asset 'groups' not found under content root '" + root + "' (it is a folder, not a file)");
}

TEST(AddressPolicy, CatalogueExistsAndResolvePathFollowThePolicy) {
  ContentDir content;
  content.Write("present.txt", "x");
  ContentDir::WriteAt(content.outside() / "secret.txt", "x");
  content.Link("escape.txt", content.outside() / "secret.txt");
  engine::AssetCatalogue catalogue(content.root());

  EXPECT_TRUE(catalogue.Exists("present.txt"));
  EXPECT_FALSE(catalogue.Exists("absent.txt"));
  // The file is really there, one level above the root, so false here comes from the address being
  // refused and not from a missing file.
  EXPECT_FALSE(catalogue.Exists("../secret.txt"));
  EXPECT_FALSE(catalogue.Exists("escape.txt"));

  auto path = catalogue.ResolvePath("present.txt");
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(path.value(), fs::canonical(content.root() / "present.txt"));
  // Exists gives a plain false for a missing and for a refused address alike; ResolvePath keeps
  // the reason.
  auto refused = catalogue.ResolvePath("escape.txt");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("refused: it resolves outside"), std::string::npos) << refused.error();
}

}  // namespace
