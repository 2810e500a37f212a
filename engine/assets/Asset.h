#pragma once
#include <string>

namespace engine {

/// Base of everything the catalogue loads. Loaded assets are shared as std::shared_ptr<Asset>;
/// typed access goes through std::dynamic_pointer_cast.
class Asset {
 public:
  Asset() = default;
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  /// The catalogue address this asset was loaded under (set by the catalogue, empty before).
  const std::string& address() const { return address_; }

 private:
  friend class AssetCatalogue;
  std::string address_;
};

}  // namespace engine
