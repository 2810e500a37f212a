#pragma once
#include <optional>
#include <string>
#include <vector>

namespace furrun {

/// A file the run reads or writes, with the option that named it (for messages).
struct RunFile {
  std::string option;  ///< "--events", or "the log file" for a default
  std::string path;
};

/// Checks the files a run will write before anything is written: each must be a safe output (no folder,
/// no symbolic link, an existing folder), none may be the settings store or one of its own files (journal,
/// lock, moved-aside copies), and none may be another output or an input of the same run (compared by
/// resolved path). Returns the one-line reason for the first refusal.
std::optional<std::string> CheckRunFiles(const std::string& storePath, const std::vector<RunFile>& outputs,
                                         const std::vector<RunFile>& inputs);

}  // namespace furrun
