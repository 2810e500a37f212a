#pragma once
// Reading a data file from the first folder of its search path whose copy is intact.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/log/Log.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// The first copy of `fileName` in the folder's search order that reads and that `decode` accepts.
/// A damaged copy in front of an intact one (a stale or broken file in the content folder before the
/// built one) is named in one error line and passed over; with none intact, the first copy's error.
template <class R, class Decode>
engine::Result<R> LoadFirstIntact(const TableFolder& folder, const std::string& fileName, Decode decode) {
  if (std::string why = TableFolder::CheckFileName(fileName); !why.empty()) {
    return engine::Result<R>::Fail("data file name '" + fileName + "' refused: " + why);
  }
  std::string firstError;
  for (const std::filesystem::path& path : folder.Copies(fileName)) {
    auto bytes = TableFolder::ReadFile(path);
    engine::Result<R> decoded =
        bytes ? decode(bytes.value(), path.string()) : engine::Result<R>::Fail(bytes.error());
    if (decoded) {
      if (!firstError.empty()) engine::Log::Error(firstError + "; using " + path.string());
      return decoded;
    }
    if (firstError.empty()) firstError = decoded.error();
  }
  return engine::Result<R>::Fail(firstError);
}

}  // namespace Table
