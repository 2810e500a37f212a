#pragma once
// Reads the typed table records from their streams, from one description per record type (its stream
// class name and its members); the tools' TableWriter.h writes them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/EnvironmentCfg.h"
#include "game/boot/tables/FurInfoCfg.h"
#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/Name.h"
#include "game/boot/tables/PropCfg.h"
#include "game/boot/tables/SignCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/boot/tables/StoryCfg.h"
#include "game/boot/tables/StoryChatCfg.h"
#include "game/boot/tables/skinroom.h"

namespace Table {

/// Decodes a table stream whose root is the container of R. Errors name `fileName`, the byte offset
/// of the object at fault and what was wrong.
template <class R>
engine::Result<std::vector<R>> DecodeTable(std::span<const std::uint8_t> bytes, std::string_view fileName);
/// The table file name of R with a fixed name ("PropCfg.bytes"); the level and skin tables are chosen
/// by AbValues.
template <class R>
const char* TableFileName();

/// Fur layouts.
engine::Result<std::vector<FurInfo>> DecodeFurLayout(std::span<const std::uint8_t> bytes,
                                                     std::string_view fileName);

}  // namespace Table

// The templates are defined in TableCodec.inl and instantiated once per record type in
// game/boot/tables/codec/ (a new record type adds its file there, and one in tools/lib/codec/ for the
// writer), so includers stay light.
