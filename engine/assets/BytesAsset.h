#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

/// The raw bytes of a file that has no registered loader (packaged data, text files).
class BytesAsset : public Asset {
 public:
  explicit BytesAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  /// The same bytes seen as text (no encoding check).
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
