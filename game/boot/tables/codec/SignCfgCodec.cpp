/*
 * Gives Table::SignCfg its compiled copy of the shared table codec templates.
 */
#include "game/boot/tables/TableCodec.inl"

FURRUN_TABLE_CODEC(Table::SignCfg)
