// furtables: dumps, builds and checks the game's binary table and fur-layout files.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCheck.h"
#include "game/boot/tables/TableSource.h"
#include "tools/furtables/LevelAddressCheck.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

int Dump(const std::string& file) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    std::cerr << "furtables: cannot read '" << file << "'\n";
    return 1;
  }
  auto graph =
      engine::nrbf::ReadStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, file);
  if (!graph) {
    std::cerr << "furtables: " << graph.error() << "\n";
    return 1;
  }
  auto json = engine::nrbf::GraphToJson(graph.value());
  if (!json) {
    std::cerr << "furtables: " << file << ": " << json.error() << "\n";
    return 1;
  }
  std::cout << json.value().dump(2) << "\n";
  return 0;
}

int Build(const std::string& source, const std::string& out, const std::string& type) {
  std::string text;
  if (!ReadFile(source, text)) {
    std::cerr << "furtables: cannot read '" << source << "'\n";
    return 1;
  }
  auto bytes = Table::BuildFromSource(text, type, source);
  if (!bytes) {
    std::cerr << "furtables: " << bytes.error() << "\n";
    return 1;
  }
  // Written beside the target and renamed, so a failed build never leaves half a file.
  std::string temp = out + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.value().data()),
               static_cast<std::streamsize>(bytes.value().size()));
    if (!file.flush()) {
      std::cerr << "furtables: cannot write '" << temp << "'\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::cerr << "furtables: cannot write '" << out << "': " << ec.message() << "\n";
    return 1;
  }
  return 0;
}

// A content folder (one with "tables" inside) also has the assets its level rows name checked.
int Check(const std::string& dir) {
  bool content = std::filesystem::is_directory(std::filesystem::path(dir) / "tables");
  Table::CheckReport report =
      Table::CheckTableFolder(content ? std::filesystem::path(dir) / "tables" : std::filesystem::path(dir));
  if (content) {
    for (std::string& problem : furtables::CheckLevelAddresses(dir))
      report.problems.push_back(std::move(problem));
  }
  for (const std::string& problem : report.problems) std::cerr << problem << "\n";
  std::cout << report.checked.size() << " files decoded, " << report.problems.size() << " problems\n";
  return report.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Dumps, builds and checks table and fur-layout files"};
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

  CLI11_PARSE(app, argc, argv);
  if (dump->parsed()) return Dump(dumpFile);
  if (build->parsed()) return Build(source, out, type);
  return Check(dir);
}
