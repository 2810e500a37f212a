// furtables: dumps, builds and checks the game's binary table and fur-layout files.
#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "engine/io/OutputFile.h"
#include "engine/io/ReadWholeFile.h"
#include "tools/furtables/LevelAddressCheck.h"
#include "tools/furtables/RunSceneCheck.h"
#include "tools/furtables/SkinAddressCheck.h"
#include "tools/furtables/SkinRoomCheck.h"
#include "tools/furtables/VacuumCheck.h"
#include "tools/lib/HandRunCheck.h"
#include "tools/lib/SignAddressCheck.h"
#include "tools/lib/TableCheck.h"
#include "tools/lib/TableSource.h"

namespace {

// Each step hands back either a value or an error text, and the first error ends the dump with
// status 1. Errors go to stderr and only the finished JSON goes to stdout, so redirected output
// holds no diagnostics.
int Dump(const std::string& file) {
  auto read = engine::ReadWholeFile(file);
  if (!read) {
    std::cerr << "furtables: " << read.error() << "\n";
    return 1;
  }
  // ReadStream gets a pointer and size into this buffer, so `read` has to stay alive while the
  // stream is decoded.
  const std::string& bytes = read.value();
  auto graph =
      engine::nrbf::ReadStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, file);
  if (!graph) {
    std::cerr << "furtables: " << graph.error() << "\n";
    return 1;
  }
  auto json = engine::nrbf::GraphToJson(graph.value());
  if (!json) {
    // GraphToJson is not given the file name, unlike the two steps before it, so the name is added
    // here.
    std::cerr << "furtables: " << file << ": " << json.error() << "\n";
    return 1;
  }
  std::cout << json.value().dump(2) << "\n";
  return 0;
}

// Encodes the whole result in memory before the output path is written, so a source that fails to
// parse or encode leaves an existing OUT as it was.
int Build(const std::string& source, const std::string& out, const std::string& type) {
  std::error_code ec;
  // Compares the files themselves, not the spelling of the paths, so a link or a relative path to
  // the source is caught too. With `ec` the call returns false on an error, which lets the usual
  // case of an OUT that doesn't exist yet go on.
  if (std::filesystem::equivalent(source, out, ec)) {
    std::cerr << "furtables: '" << out << "' is the source itself; refusing to overwrite it\n";
    return 1;
  }
  auto text = engine::ReadWholeFile(source);
  if (!text) {
    std::cerr << "furtables: " << text.error() << "\n";
    return 1;
  }
  auto bytes = Table::BuildFromSource(text.value(), type, source);
  if (!bytes) {
    std::cerr << "furtables: " << bytes.error() << "\n";
    return 1;
  }
  // A failed build never leaves half a file, nor a temporary one.
  std::string_view data(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  if (auto written = engine::WriteWholeFile(out, data, "table"); !written) {
    std::cerr << "furtables: " << written.error() << "\n";
    return 1;
  }
  return 0;
}

void Append(std::vector<std::string>& problems, std::vector<std::string> more) {
  problems.insert(problems.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A content folder (one with "tables" inside) also has the assets its level rows name checked; its built
// tables are in `tables` when given, else in its own "tables".
int Check(const std::string& dir, const std::string& tables) {
  // Only DIR decides whether this is a content folder; passing --tables does not make it one.
  bool content = std::filesystem::is_directory(std::filesystem::path(dir) / "tables");
  // For a content folder "content", --tables "out/tables" wins; without it the choice is
  // "content/tables". A folder with no "tables" inside is itself the table folder.
  std::filesystem::path tablesDir = !tables.empty() ? std::filesystem::path(tables)
                                    : content       ? std::filesystem::path(dir) / "tables"
                                                    : std::filesystem::path(dir);
  Table::CheckReport report = Table::CheckTableFolder(tablesDir);
  if (content) {
    Append(report.problems, furtables::CheckLevelAddresses(dir, tablesDir));
    Append(report.problems, furtables::CheckRunSceneAddresses(dir));
    Append(report.problems, furtables::CheckVacuumMode(dir, tablesDir));
    Append(report.problems, furtables::CheckHandRunContent(dir, tablesDir));
    Append(report.problems, furtables::CheckSkinAddresses(dir, tablesDir));
    Append(report.problems, furtables::CheckSkinRoomAddresses(dir, tablesDir));
    // The last argument is where generated pictures are looked for: "out/tables" gives "out",
    // while the default "content/tables" gives "content", the content folder again.
    Append(report.problems, Table::CheckSignAddresses(dir, tablesDir, tablesDir.parent_path()));
  }
  for (const std::string& problem : report.problems) std::cerr << problem << "\n";
  std::cout << report.checked.size() << " files decoded, " << report.problems.size() << " problems\n";
  return report.ok() ? 0 : 1;
}

}  // namespace

// Exit status is 0 for success, 1 when a command fails or finds problems, and 2 when the command
// line is wrong.
int main(int argc, char** argv) {
  CLI::App app{"Dumps, builds and checks table and fur-layout files"};
  // Exactly one subcommand must be given, so once dump and build are ruled out below, it can only
  // be check.
  app.require_subcommand(1);

  std::string dumpFile;
  auto* dump = app.add_subcommand("dump", "Print a .bytes file's object graph as JSON");
  dump->add_option("FILE", dumpFile, "the .bytes file")->required();

  std::string source, out, type;
  auto* build = app.add_subcommand("build", "Write a .bytes file from a JSON source");
  build->add_option("SOURCE", source, "JSON list of rows")->required();
  build->add_option("OUT", out, "the .bytes file to write")->required();
  build->add_option("--type", type, "record type")
      ->required()
      ->check(CLI::IsMember(Table::SourceTypeNames()));

  std::string dir;
  auto* check = app.add_subcommand("check", "Validate every table and fur layout in a folder");
  check->add_option("DIR", dir, "the folder")->required();
  std::string tables;
  // Optional: left empty, it tells Check to pick the folder from DIR.
  check->add_option("--tables", tables, "the folder of built tables when DIR is a content folder");

  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails and is reported
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, but with exit code 0; app.exit prints the
    // text and returns that code.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "furtables: " << e.what() << "\n";
    return 2;
  }
  // Whatever escapes is still one line and a failure, never an abort.
  try {
    if (dump->parsed()) return Dump(dumpFile);
    if (build->parsed()) return Build(source, out, type);
    return Check(dir, tables);
  } catch (const std::exception& e) {
    std::cerr << "furtables: " << e.what() << "\n";
    return 1;
  }
}
