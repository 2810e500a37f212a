#pragma once
// Tests that play the shipped levels need the tables and fur layouts the build makes from content/.
// Under ./test (FURRUN_REQUIRE_BUILT_CONTENT set) a missing file is a fault of the build and fails the
// test; run by hand on a partial build, the test skips and says how to run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

/// Whether the build made `relative` (e.g. "tables/man_01.bytes") under its generated content folder.
inline bool BuiltContentExists(const std::string& relative) {
  return std::filesystem::exists(std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / relative);
}

/// Whether missing built content fails a test instead of skipping it.
inline bool BuiltContentRequired() {
  const char* value = std::getenv("FURRUN_REQUIRE_BUILT_CONTENT");
  return value && *value && std::string(value) != "0";
}

inline std::string MissingBuiltContent(const std::string& relative) {
  return std::string(FURRUN_GENERATED_CONTENT_DIR) + "/" + relative +
         " is not built: build the whole tree (cmake --build build) or run ./test";
}

}  // namespace testing_support

/// Fails (under ./test) or skips (by hand) the calling test or SetUp when `relative` was not built.
#define FURRUN_NEED_BUILT_CONTENT(relative)                             \
  do {                                                                  \
    if (!testing_support::BuiltContentExists(relative)) {               \
      if (testing_support::BuiltContentRequired())                      \
        FAIL() << testing_support::MissingBuiltContent(relative);       \
      else                                                              \
        GTEST_SKIP() << testing_support::MissingBuiltContent(relative); \
    }                                                                   \
  } while (0)
