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

// The store, SQLite's companions, the lock and the copies a damaged store was moved aside to.
bool IsStoreFile(const std::string& resolved, const std::string& store) {
  if (resolved == store) return true;
  for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"}) {
    if (resolved == store + suffix) return true;
  }
  return resolved.rfind(store + ".damaged-", 0) == 0;
}

}  // namespace

std::optional<std::string> CheckRunFiles(const std::string& storePath, const std::vector<RunFile>& outputs,
                                         const std::vector<RunFile>& inputs) {
  const std::string store[] = {Resolved(storePath), Beside(storePath)};
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& out = outputs[i];
    std::string what = out.option + " '" + out.path + "'";
    if (auto s = engine::CheckOutputPath(out.path, out.option); !s) return s.error();
    std::string resolved = Resolved(out.path);
    for (const std::string& s : store) {
      if (IsStoreFile(resolved, s)) {
        return what + " is the settings store '" + storePath +
               "' or one of its files; refusing to overwrite it";
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (Resolved(outputs[j].path) == resolved)
        return what + " is the same file as " + outputs[j].option + " '" + outputs[j].path + "'";
    }
    for (const RunFile& in : inputs) {
      if (!in.path.empty() && Resolved(in.path) == resolved)
        return what + " is the same file as the input " + in.option + " '" + in.path + "'";
    }
  }
  return std::nullopt;
}

}  // namespace furrun
