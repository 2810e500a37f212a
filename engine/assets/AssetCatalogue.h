#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AddressPolicy.h"
#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class AssetCatalogue;
class AssetHandle;
class World;

/// What a loader is asked to load. A loader may load its dependencies through `catalogue`.
struct LoadRequest {
  std::string address;
  std::filesystem::path file;  // canonical path of the file inside the content root
  AssetCatalogue& catalogue;
};

using Loader = std::function<Result<std::shared_ptr<Asset>>(const LoadRequest&)>;
using CompletionCallback = std::function<void(const AssetHandle&)>;

namespace detail {
struct CatalogueState;
}

/// A counted reference to one asynchronous load. A small copyable value: copies share the same load,
/// and once the load is released through the catalogue every copy reads as invalid (a generation
/// check, so a reused slot is never mistaken for the old load). Also invalid once the catalogue is gone.
class AssetHandle {
 public:
  AssetHandle() = default;

  /// False for a default handle, a released one, or one whose catalogue was destroyed.
  bool IsValid() const;
  /// True once the load has finished, successfully or not.
  bool IsDone() const;
  /// True once the load has finished with an asset.
  bool Succeeded() const;
  /// The loaded asset, or null while pending, after a failure, or when invalid.
  std::shared_ptr<Asset> Result() const;
  /// The loaded asset as T, or null (also when the asset is of another type).
  template <class T>
  std::shared_ptr<T> As() const {
    return std::dynamic_pointer_cast<T>(Result());
  }
  /// Why the load failed; empty while pending or after success.
  std::string Error() const;
  /// The address being loaded (empty when invalid).
  std::string address() const;

  /// Runs `callback` on the caller's thread inside AssetCatalogue::Update when the load completes;
  /// callbacks registered before completion run in registration order. Registered after completion,
  /// it runs in the next Update, never inside this call. Ignored (with a log line) when invalid.
  void OnCompleted(CompletionCallback callback) const;

  bool operator==(const AssetHandle& other) const;

 private:
  friend class AssetCatalogue;
  std::weak_ptr<detail::CatalogueState> state_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

/// Loads assets addressed by relative paths under one content root, through loaders registered by
/// file extension, and caches them by address. Single-threaded: call everything from one thread.
///
/// Asynchronous timing is deterministic: a load started with LoadAsync completes during the second
/// Update() that begins after the call. Started before update N, it completes in update N+1; started
/// inside update N (from a callback or loader), in update N+2. So a load never completes in the frame
/// that started it, wherever in the frame Update runs. Loads due in the same Update complete in the
/// order they were started.
class AssetCatalogue {
 public:
  /// Largest file ReadBytes and the raw-bytes fallback accept unless changed with SetReadLimit.
  static constexpr std::uint64_t kDefaultReadLimit = 256ull * 1024 * 1024;

  explicit AssetCatalogue(std::filesystem::path contentRoot);
  ~AssetCatalogue();
  AssetCatalogue(const AssetCatalogue&) = delete;
  AssetCatalogue& operator=(const AssetCatalogue&) = delete;

  /// The current world's catalogue (lent to it by InstallContentLoaders): the one game code's loads by
  /// name go through. Null without a world or when none was lent.
  static AssetCatalogue* Current();
  /// `world`'s catalogue, or null when none was lent to it (what a component with a world uses).
  static AssetCatalogue* Of(World& world);

  /// Registers the loader for files whose name ends with `extension` (".prefab", ".asset.json"; a
  /// missing leading '.' is added; matching ignores ASCII case). The longest matching suffix wins.
  /// Registering an extension again replaces its loader.
  void RegisterLoader(std::string extension, Loader loader);
  /// The registered extensions, longest first (ties in name order).
  std::vector<std::string> RegisteredExtensions() const;

  /// Loads an asset now, or returns the cached one (the same pointer each time). Failures are not
  /// cached, so a later call reads the file again. A file with no loader loads as a BytesAsset.
  engine::Result<std::shared_ptr<Asset>> LoadSync(std::string_view address);
  /// LoadSync, then a type check; fails with a message naming the address if the asset is not a T.
  template <class T>
  engine::Result<std::shared_ptr<T>> LoadAs(std::string_view address) {
    auto loaded = LoadSync(address);
    if (!loaded) return engine::Result<std::shared_ptr<T>>::Fail(loaded.error());
    auto typed = std::dynamic_pointer_cast<T>(loaded.value());
    if (!typed) {
      return engine::Result<std::shared_ptr<T>>::Fail("asset '" + AddressPolicy::Printable(address) +
                                                      "' is not of the requested type");
    }
    return typed;
  }

  /// Starts a load and returns its handle at once; see the class comment for when it completes.
  /// Errors (a refused address included) are reported through the handle at completion.
  AssetHandle LoadAsync(std::string_view address);
  /// Drops the handle's count on its asset and invalidates the handle and all its copies. A pending
  /// load is cancelled and its callbacks never run. Fails for an invalid or foreign handle.
  Status Release(const AssetHandle& handle);

  /// Completes due asynchronous loads and runs completion callbacks.
  void Update();
  /// Number of Update calls so far.
  std::uint64_t updateCount() const;
  /// Expires when this catalogue is destroyed, for a service that may outlive it.
  std::weak_ptr<const void> lifetime() const { return state_; }

  /// Drops cached assets that have no live handle and no user outside the catalogue. Returned
  /// pointers stay usable; a dropped asset is read again on its next load. Returns how many were dropped.
  std::size_t UnloadUnused();

  /// Adds a folder searched for files missing under the content root (the build's generated content).
  void AddContentRoot(const std::filesystem::path& root);

  /// True if the address is acceptable and names a file under the content root.
  bool Exists(std::string_view address) const;
  /// The file an address names (see AddressPolicy::Resolve for the errors).
  engine::Result<std::filesystem::path> ResolvePath(std::string_view address) const;
  /// The bytes of a packaged data file, read now and not cached. Files over the read limit are refused.
  engine::Result<std::vector<std::uint8_t>> ReadBytes(std::string_view address) const;
  void SetReadLimit(std::uint64_t bytes);
  std::uint64_t readLimit() const;

  /// True if an asset is cached under this address.
  bool IsCached(std::string_view address) const;
  /// Live handles counting on this address.
  std::size_t HandleCount(std::string_view address) const;
  /// Asynchronous loads not yet completed.
  std::size_t PendingCount() const;

  const AddressPolicy& policy() const;

 private:
  std::shared_ptr<detail::CatalogueState> state_;
};

}  // namespace engine
