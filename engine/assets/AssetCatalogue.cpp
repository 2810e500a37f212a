/*
 * Turns addresses into shared assets and keeps one table of results that synchronous and queued
 * loads both use. LoadSync does the real work: cache lookup, path resolution, choice of loader,
 * then storing the asset. LoadAsync only queues an operation, and Update later runs it through
 * LoadSync and calls the callbacks. Handles name an operation by index and generation and hold the
 * shared state weakly, so they can outlive both the operation and the catalogue. Release gives up
 * a handle's claim but leaves the asset cached until UnloadUnused finds nobody using it, so Update
 * must be called regularly for queued loads to finish.
 */
#include "engine/assets/AssetCatalogue.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include "engine/assets/BytesAsset.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace detail {

// One slot of the operation table, reused after release. The generation tells the slot's
// successive loads apart; it starts at 1, so a reference with generation 0 matches nothing.
struct Operation {
  std::uint32_t generation = 1;
  bool live = false;
  bool done = false;
  std::string address;
  std::uint64_t startedIn = 0;  // updates begun when the load was started
  std::shared_ptr<Asset> asset;
  std::string error;
  std::vector<CompletionCallback> callbacks;
};

// Names an operation without pointing at it, because the operation table may grow and move its
// elements.
struct OperationRef {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
};

// Cache record of one address. The asset stays null while a load is only queued or after it has
// failed; handles counts the LoadAsync calls not yet released.
struct Entry {
  std::shared_ptr<Asset> asset;
  std::size_t handles = 0;
};

// A callback added to an operation that was already done; it waits here for the next Update.
struct LateCallback {
  OperationRef op;
  CompletionCallback callback;
};

// Everything the catalogue owns, kept apart from it so that handles can watch it through a weak
// pointer.
struct CatalogueState {
  explicit CatalogueState(fs::path root) : policy(std::move(root)) {}

  // Returns null for a slot that is free or has been reused. The pointer is good only until the
  // operation table grows, so look it up again after running a loader or callback.
  Operation* Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= operations.size()) return nullptr;
    Operation& op = operations[index];
    return op.live && op.generation == generation ? &op : nullptr;
  }

  AddressPolicy policy;
  std::map<std::string, Loader> loaders;  // lower-case extension -> loader
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, Entry, std::less<>> entries;
  std::vector<Operation> operations;
  std::vector<std::uint32_t> freeOperations;
  std::deque<OperationRef> pending;  // in start order
  std::vector<LateCallback> late;
  // Works as a stack: LoadSync pushes an address before its loader runs and pops it afterwards,
  // which is how nested loads detect a cycle.
  std::vector<std::string> loading;  // addresses being loaded, outermost first
  std::uint64_t updates = 0;
  bool inUpdate = false;
  std::uint64_t readLimit = AssetCatalogue::kDefaultReadLimit;
};

}  // namespace detail

namespace {

std::string Quoted(std::string_view address) { return "'" + AddressPolicy::Printable(address) + "'"; }

// Changes ASCII letters only, so the result doesn't depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Result<std::vector<std::uint8_t>> ReadFile(std::string_view address, const fs::path& file,
                                           std::uint64_t limit) {
  using R = Result<std::vector<std::uint8_t>>;
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return R::Fail("asset " + Quoted(address) + " could not be read: " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
  // exactly the limit is accepted.
  if (size > limit) {
    return R::Fail("asset address " + Quoted(address) + " refused: its file is " + std::to_string(size) +
                   " bytes, over the read limit of " + std::to_string(limit) + " bytes");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return R::Fail("asset " + Quoted(address) + " could not be opened for reading ('" + file.string() + "')");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that became shorter after its size was taken.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    return R::Fail("asset " + Quoted(address) + " could not be read to the end ('" + file.string() + "')");
  }
  return bytes;
}

}  // namespace

// ---- AssetHandle ----

namespace {

// Keeps the state alive for as long as the operation pointer is in use.
struct LockedOperation {
  std::shared_ptr<detail::CatalogueState> state;
  detail::Operation* op = nullptr;
};

// Gives a null operation when the catalogue is gone or the handle is stale, so the accessors below
// answer false, null or empty in both cases.
LockedOperation Lock(const std::weak_ptr<detail::CatalogueState>& weak, std::uint32_t index,
                     std::uint32_t generation) {
  LockedOperation locked{weak.lock(), nullptr};
  if (locked.state) locked.op = locked.state->Find(index, generation);
  return locked;
}

}  // namespace

bool AssetHandle::IsValid() const { return Lock(state_, index_, generation_).op != nullptr; }

bool AssetHandle::IsDone() const {
  auto locked = Lock(state_, index_, generation_);
  return locked.op && locked.op->done;
}

bool AssetHandle::Succeeded() const {
  auto locked = Lock(state_, index_, generation_);
  return locked.op && locked.op->done && locked.op->asset != nullptr;
}

// Null while the load is pending as well as after a failure; IsDone tells the two apart.
std::shared_ptr<Asset> AssetHandle::Result() const {
  auto locked = Lock(state_, index_, generation_);
  return locked.op ? locked.op->asset : nullptr;
}

std::string AssetHandle::Error() const {
  auto locked = Lock(state_, index_, generation_);
  return locked.op ? locked.op->error : std::string();
}

std::string AssetHandle::address() const {
  auto locked = Lock(state_, index_, generation_);
  return locked.op ? locked.op->address : std::string();
}

// Never calls back from inside this function, even when the load is already done: that case is
// queued for the next Update, so callers see one order of events.
void AssetHandle::OnCompleted(CompletionCallback callback) const {
  auto locked = Lock(state_, index_, generation_);
  if (!locked.op) {
    Log::Error("asset handle: OnCompleted ignored on a released or empty handle");
    return;
  }
  if (!callback) return;
  if (locked.op->done) {
    locked.state->late.push_back({{index_, generation_}, std::move(callback)});
  } else {
    locked.op->callbacks.push_back(std::move(callback));
  }
}

bool AssetHandle::operator==(const AssetHandle& other) const {
  // Compares ownership rather than locked pointers, so handles still compare correctly after their
  // catalogue is destroyed.
  return index_ == other.index_ && generation_ == other.generation_ && !state_.owner_before(other.state_) &&
         !other.state_.owner_before(state_);
}

// ---- AssetCatalogue ----

AssetCatalogue::AssetCatalogue(fs::path contentRoot)
    : state_(std::make_shared<detail::CatalogueState>(std::move(contentRoot))) {}

// Ends the state's life, after which remaining handles behave like released ones. Assets that
// others still share live on.
AssetCatalogue::~AssetCatalogue() = default;

AssetCatalogue* AssetCatalogue::Current() {
  ServiceRegistry* services = ServiceRegistry::Current();
  return services ? services->Find<AssetCatalogue>() : nullptr;
}

AssetCatalogue* AssetCatalogue::Of(World& world) { return world.services().Find<AssetCatalogue>(); }

void AssetCatalogue::RegisterLoader(std::string extension, Loader loader) {
  if (extension.empty() || extension == "." || extension.find_first_of("/\\") != std::string::npos) {
    Log::Error("asset catalogue: loader extension '" + AddressPolicy::Printable(extension) +
               "' refused; use a file suffix such as '.prefab'");
    return;
  }
  if (!loader) {
    Log::Error("asset catalogue: empty loader for '" + extension + "' ignored");
    return;
  }
  if (extension.front() != '.') extension.insert(extension.begin(), '.');
  // Stored in lower case because LoadSync matches against a lower-cased file name. Registering an
  // extension again replaces its loader.
  state_->loaders[Lower(extension)] = std::move(loader);
}

std::vector<std::string> AssetCatalogue::RegisteredExtensions() const {
  std::vector<std::string> out;
  for (const auto& [extension, loader] : state_->loaders) out.push_back(extension);
  // Longest first, the order of preference LoadSync uses. The stable sort keeps equal lengths in
  // the map's alphabetical order.
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return out;
}

engine::Result<std::shared_ptr<Asset>> AssetCatalogue::LoadSync(std::string_view address) {
  using R = engine::Result<std::shared_ptr<Asset>>;
  detail::CatalogueState& s = *state_;
  // A cached asset is returned without touching the file system. An entry with a null asset
  // doesn't count, so a failed load is tried again on the next request.
  if (auto it = s.entries.find(address); it != s.entries.end() && it->second.asset) return it->second.asset;

  auto file = s.policy.Resolve(address);
  if (!file) return R::Fail(file.error());

  // An asset enters the cache only after its loader returns, so one still loading is found here
  // instead. If a loads b and b asks for a, the error shows "a -> b -> a".
  if (std::find(s.loading.begin(), s.loading.end(), address) != s.loading.end()) {
    std::string chain;
    for (const std::string& a : s.loading) chain += AddressPolicy::Printable(a) + " -> ";
    return R::Fail("asset address " + Quoted(address) + " refused: it depends on itself (" + chain +
                   AddressPolicy::Printable(address) + ")");
  }

  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole address is taken as
  // the name.
  std::string name = Lower(address.substr(address.rfind('/') + 1));
  const std::string* bestExtension = nullptr;
  const Loader* loader = nullptr;
  for (const auto& [extension, candidate] : s.loaders) {
    // The longest matching suffix wins: "idle.anim.json" matches both ".json" and ".anim.json",
    // and the second is chosen.
    if (name.ends_with(extension) && (!bestExtension || extension.size() > bestExtension->size())) {
      bestExtension = &extension;
      loader = &candidate;
    }
  }

  std::shared_ptr<Asset> asset;
  if (!loader) {
    // With no matching loader the file becomes a plain BytesAsset, subject to the read limit.
    auto bytes = ReadFile(address, file.value(), s.readLimit);
    if (!bytes) return R::Fail(bytes.error());
    asset = std::make_shared<BytesAsset>(std::move(bytes.value()));
  } else {
    // Copied: the loader may register loaders or load dependencies while it runs.
    Loader run = *loader;
    std::string extension = *bestExtension;
    LoadRequest request{std::string(address), file.value(), *this};
    s.loading.push_back(request.address);
    engine::Result<std::shared_ptr<Asset>> loaded = R::Fail("");
    try {
      loaded = run(request);
    } catch (const std::exception& e) {
      loaded = R::Fail(std::string("the '") + extension + "' loader threw: " + e.what());
    } catch (...) {
      loaded = R::Fail("the '" + extension + "' loader threw a non-standard exception");
    }
    // Reached after a throw too, since both handlers above fall through; otherwise a later load of
    // this address would be refused as a cycle.
    s.loading.pop_back();
    if (!loaded) return R::Fail("asset " + Quoted(address) + " failed to load: " + loaded.error());
    if (!loaded.value()) {
      return R::Fail("asset " + Quoted(address) + " failed to load: the '" + extension +
                     "' loader returned no asset");
    }
    asset = std::move(loaded.value());
  }
  asset->address_ = std::string(address);
  // Looked up afresh, as the loader may have changed the table. An entry made by LoadAsync keeps
  // its handle count.
  s.entries[std::string(address)].asset = asset;
  return asset;
}

// Doesn't check the address: a bad one still gets a valid handle, and the error appears there once
// Update has tried it. Each call makes its own operation, so two calls for one address give two
// handles and a count of 2, both served by one cached asset.
AssetHandle AssetCatalogue::LoadAsync(std::string_view address) {
  detail::CatalogueState& s = *state_;
  std::uint32_t index;
  if (!s.freeOperations.empty()) {
    index = s.freeOperations.back();
    s.freeOperations.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.operations.size());
    s.operations.emplace_back();
  }
  detail::Operation& op = s.operations[index];
  op.live = true;
  op.done = false;
  op.address = std::string(address);
  op.startedIn = s.updates;
  // Counted from now rather than from completion, so UnloadUnused keeps the entry while the load
  // is queued.
  s.entries[op.address].handles++;
  s.pending.push_back({index, op.generation});

  AssetHandle handle;
  handle.state_ = state_;
  handle.index_ = index;
  handle.generation_ = op.generation;
  return handle;
}

Status AssetCatalogue::Release(const AssetHandle& handle) {
  detail::CatalogueState& s = *state_;
  // Another catalogue may have an operation with the same index and generation, so the owner is
  // compared first.
  detail::Operation* op =
      handle.state_.lock() == state_ ? s.Find(handle.index_, handle.generation_) : nullptr;
  if (!op) {
    return Status::Fail("asset handle refused: it is empty, already released, or from another catalogue");
  }
  if (auto it = s.entries.find(op->address); it != s.entries.end() && it->second.handles > 0) {
    it->second.handles--;
  }
  op->live = false;
  op->done = false;
  op->address.clear();
  op->asset.reset();
  op->error.clear();
  op->callbacks.clear();
  // Makes every copy of the handle stale, along with references left in the pending and late
  // queues, which are skipped when reached.
  if (++op->generation == 0) op->generation = 1;  // zero never names a live load
  s.freeOperations.push_back(handle.index_);
  return {};
}

void AssetCatalogue::Update() {
  detail::CatalogueState& s = *state_;
  if (s.inUpdate) {
    Log::Error("asset catalogue: Update called from inside Update; ignored");
    return;
  }
  s.inUpdate = true;
  struct ClearOnExit {  // a throwing callback must not block later updates
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear{s.inUpdate};
  s.updates++;

  auto makeHandle = [this](detail::OperationRef ref) {
    AssetHandle handle;
    handle.state_ = state_;
    handle.index_ = ref.index;
    handle.generation_ = ref.generation;
    return handle;
  };

  // Callbacks registered after completion, before this Update; ones registered now wait for the next.
  std::vector<detail::LateCallback> late;
  late.swap(s.late);
  for (auto& entry : late) {
    if (s.Find(entry.op.index, entry.op.generation)) entry.callback(makeHandle(entry.op));
  }

  while (!s.pending.empty()) {
    detail::OperationRef ref = s.pending.front();
    detail::Operation* op = s.Find(ref.index, ref.generation);
    if (!op) {  // released while pending
      s.pending.pop_front();
      continue;
    }
    // Lets one whole Update pass before loading. A load started when the count is 5 is held back
    // in update 6, as 7 > 6, and runs in update 7. One started by a callback during update 6 runs
    // in update 8.
    if (op->startedIn + 2 > s.updates) break;  // start order keeps the rest later still
    s.pending.pop_front();

    // Copied because the loader may start loads that move the operations, or release this one.
    std::string address = op->address;
    auto loaded = LoadSync(address);
    op = s.Find(ref.index, ref.generation);  // the loader may have grown the table
    if (!op) continue;
    // Set before the callbacks run, so they can read the result, and an OnCompleted made inside
    // one goes to the late queue.
    op->done = true;
    if (loaded) {
      op->asset = loaded.value();
    } else {
      op->error = loaded.error();
    }
    std::vector<CompletionCallback> callbacks;
    // Moved out first, because a callback may release this operation or start loads that move the
    // table.
    callbacks.swap(op->callbacks);
    AssetHandle handle = makeHandle(ref);
    for (auto& callback : callbacks) {
      if (!handle.IsValid()) break;  // released by an earlier callback
      callback(handle);
    }
  }
}

std::uint64_t AssetCatalogue::updateCount() const { return state_->updates; }

std::size_t AssetCatalogue::UnloadUnused() {
  detail::CatalogueState& s = *state_;
  std::size_t dropped = 0;
  bool changed = true;
  // Repeated because dropping an asset can leave its dependencies unused.
  while (changed) {
    changed = false;
    std::vector<std::shared_ptr<Asset>> graveyard;
    for (auto it = s.entries.begin(); it != s.entries.end();) {
      const detail::Entry& entry = it->second;
      // A use count of 1 means only this table holds the asset. A finished operation holds a
      // reference too, but its handle count already protects the entry.
      if (entry.handles == 0 && (!entry.asset || entry.asset.use_count() == 1)) {
        if (entry.asset) {
          graveyard.push_back(entry.asset);
          ++dropped;
          changed = true;
        }
        it = s.entries.erase(it);
      } else {
        ++it;
      }
    }
    // If a prefab holds a clip, the first pass drops the prefab here, which brings the clip's
    // count down to 1; the second pass drops the clip, and the third finds nothing and ends the
    // loop.
    graveyard.clear();  // destructors run outside the walk over the table
  }
  return dropped;
}

void AssetCatalogue::AddContentRoot(const fs::path& root) { state_->policy.AddExtraRoot(root); }

// Tells only whether the address resolves to a file; a load may still fail on the read limit or in
// its loader.
bool AssetCatalogue::Exists(std::string_view address) const { return state_->policy.Resolve(address).ok(); }

engine::Result<fs::path> AssetCatalogue::ResolvePath(std::string_view address) const {
  return state_->policy.Resolve(address);
}

// Reads the file anew each time and neither uses nor fills the cache.
engine::Result<std::vector<std::uint8_t>> AssetCatalogue::ReadBytes(std::string_view address) const {
  auto file = state_->policy.Resolve(address);
  if (!file) return engine::Result<std::vector<std::uint8_t>>::Fail(file.error());
  return ReadFile(address, file.value(), state_->readLimit);
}

// Affects later reads only; assets already cached stay as they are.
void AssetCatalogue::SetReadLimit(std::uint64_t bytes) { state_->readLimit = bytes; }
std::uint64_t AssetCatalogue::readLimit() const { return state_->readLimit; }

bool AssetCatalogue::IsCached(std::string_view address) const {
  auto it = state_->entries.find(address);
  return it != state_->entries.end() && it->second.asset != nullptr;
}

std::size_t AssetCatalogue::HandleCount(std::string_view address) const {
  auto it = state_->entries.find(address);
  return it == state_->entries.end() ? 0 : it->second.handles;
}

// Released operations remain in the queue until Update reaches them, so they are left out of the
// count.
std::size_t AssetCatalogue::PendingCount() const {
  std::size_t count = 0;
  for (const auto& ref : state_->pending) {
    if (state_->Find(ref.index, ref.generation)) ++count;
  }
  return count;
}

const AddressPolicy& AssetCatalogue::policy() const { return state_->policy; }

}  // namespace engine
