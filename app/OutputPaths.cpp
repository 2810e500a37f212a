#include "app/OutputPaths.h"

#include <filesystem>

#include "engine/io/OutputFile.h"

namespace furrun {
namespace {

namespace fs = std::filesystem;

// The file a path names once links and relative parts are resolved (as far as they exist).
std::string Resolved(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path, ec).lexically_normal().string() : p.string();
}

// The store's name beside its own folder, where its lock and journal live even when it is a link.
std::string Beside(const std::string& path) {
  fs::path p(path);
  return (fs::path(Resolved(p.parent_path().empty() ? "." : p.parent_path().string())) / p.filename())
      .string();
}

// Equal once resolved, or one file under two names (a hard link).
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return Resolved(a) == Resolved(b) || fs::equivalent(a, b, ec);
}

// The store, SQLite's companions, the lock and the copies a damaged store was moved aside to.
bool IsStoreFile(const std::string& path, const std::string& storePath) {
  const std::string resolved = Resolved(path);
  for (const std::string& store : {Resolved(storePath), Beside(storePath)}) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
      if (SameFile(path, store + suffix)) return true;
    }
    if (resolved.rfind(store + ".damaged-", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> CheckRunFiles(const std::string& storePath, const std::vector<RunFile>& outputs,
                                         const std::vector<RunFile>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& out = outputs[i];
    std::string what = out.option + " '" + out.path + "'";
    if (auto s = engine::CheckOutputPath(out.path, out.option); !s) return s.error();
    if (IsStoreFile(out.path, storePath)) {
      return what + " is the settings store '" + storePath +
             "' or one of its files; refusing to overwrite it";
    }
    // Devices (/dev/null for several outputs) take any number of writers.
    std::error_code ec;
    if (fs::is_character_file(out.path, ec)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(outputs[j].path, out.path))
        return what + " is the same file as " + outputs[j].option + " '" + outputs[j].path + "'";
    }
    for (const RunFile& in : inputs) {
      if (!in.path.empty() && SameFile(in.path, out.path))
        return what + " is the same file as the input " + in.option + " '" + in.path + "'";
    }
  }
  return std::nullopt;
}

}  // namespace furrun
