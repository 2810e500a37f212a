#pragma once
// What makes a fur layout unusable for a runner: one that is empty, that cannot be posed, or whose
// pieces fill the body at once (a runner grown full of fur loses the moment a level starts).
#include <string>
#include <vector>

#include "game/boot/tables/FurInfoCfg.h"

namespace Table {

/// Why the layout cannot be used, naming the first bad record, or empty when it can.
std::string FurLayoutProblem(const std::vector<FurInfo>& furs);

/// The records of "<fileName>.bytes" from the first copy in the folder's search path that decodes
/// and passes the check above.
engine::Result<std::vector<FurInfo>> LoadUsableFurLayout(const TableFolder& folder,
                                                         const std::string& fileName);

/// The number after the last '_' of a group name ("qita_12" gives 12); -1 when there is none.
int FurGroupNumber(const std::string& name);

}  // namespace Table
