/*
 * Instantiates the included writer templates for Table::Name, one record type.
 */
#include "tools/lib/TableWriter.inl"

FURRUN_TABLE_WRITER(Table::Name)
