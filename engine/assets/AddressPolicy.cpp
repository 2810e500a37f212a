/*
 * Turns an asset address into a file in two stages: CheckText judges the characters and segments
 * without touching the disk, then ResolveUnder follows symlinks and checks that the result still
 * lies below the root. Both are needed, since an address with harmless text can still leave the
 * root through a link. Resolve tries the content root first and moves on to the extra roots only
 * while the file is missing; a refusal ends the search.
 */
#include "engine/assets/AddressPolicy.h"

#include <cstdio>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The address goes through Printable because it may hold the very control characters it is refused
// for.
Status Refuse(std::string_view address, std::string_view reason) {
  return Status::Fail("asset address '" + AddressPolicy::Printable(address) +
                      "' refused: " + std::string(reason));
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Compared component by component so that "/content" does not contain "/content-other".
bool IsInside(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (c == candidate.end() || *r != *c) return false;
  }
  // A candidate equal to the root has no component left at this point and does not count as
  // inside, so an address has to name something below the root.
  return c != candidate.end();
}

}  // namespace

// Keeps the given path for messages and a canonical one for comparisons. The weak form of
// canonical accepts a root that does not exist yet; if a step fails, the best path so far is used.
AddressPolicy::Root AddressPolicy::MakeRoot(const fs::path& root) {
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  if (ec) absolute = root;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return {root, (ec ? absolute : canonical).lexically_normal()};
}

AddressPolicy::AddressPolicy(fs::path contentRoot) : root_(std::move(contentRoot)) {
  // Made absolute once, so a later change of the working directory does not move the root.
  canonicalRoot_ = MakeRoot(root_).canonical;
}

void AddressPolicy::AddExtraRoot(const fs::path& root) { extraRoots_.push_back(MakeRoot(root)); }

std::vector<fs::path> AddressPolicy::roots() const {
  std::vector<fs::path> out{root_};
  for (const Root& extra : extraRoots_) out.push_back(extra.given);
  return out;
}

std::string AddressPolicy::Printable(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  for (char c : address) {
    // Where char is signed, UTF-8 bytes are negative and would pass for control characters; as
    // unsigned values they are copied unchanged.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buffer[8];
      // A line feed becomes the four characters \x0a, which with the terminator need five bytes of
      // the buffer. Backslashes are not escaped, so the result is for reading and cannot be turned
      // back.
      std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out;
}

Status AddressPolicy::CheckText(std::string_view address) {
  if (address.empty()) return Refuse(address, "it is empty");
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    // The control character test below would catch this as well; it comes first for the clearer
    // message.
    if (c == '\0') return Refuse(address, "it contains a NUL character");
    if (c == '\\') return Refuse(address, "it contains a backslash; use '/' between folders");
    if (u < 0x20 || u == 0x7f) return Refuse(address, "it contains a control character");
  }
  if (address.front() == '/')
    return Refuse(address, "it is absolute; addresses are relative to the content root");
  // Refused on every platform, so that an address means the same everywhere.
  if (address.size() >= 2 && IsAsciiLetter(address[0]) && address[1] == ':') {
    return Refuse(address, "it starts with a drive name; addresses are relative to the content root");
  }
  // Walks the segments: "a/b" gives "a", then "b" with no further slash. For "a/" the second start
  // equals the length, which substr allows, and the empty segment is refused. Segments are
  // compared whole, so "..." passes.
  std::size_t start = 0;
  while (true) {
    std::size_t end = address.find('/', start);
    std::string_view segment = address.substr(start, end == std::string_view::npos ? end : end - start);
    if (segment.empty()) return Refuse(address, "it has an empty segment ('//' or a trailing '/')");
    if (segment == "..") return Refuse(address, "it has a '..' segment");
    if (segment == ".") return Refuse(address, "it has a '.' segment");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {};
}

Result<fs::path> AddressPolicy::Resolve(std::string_view address) const {
  if (Status text = CheckText(address); !text) return Result<fs::path>::Fail(text.error());
  bool missing = false;
  auto found = ResolveUnder({root_, canonicalRoot_}, address, missing);
  // Only a missing file leads on to the extra roots; success or any other failure is final.
  if (found || !missing) return found;
  for (const Root& extra : extraRoots_) {
    bool missingThere = false;
    auto there = ResolveUnder(extra, address, missingThere);
    if (there || !missingThere) return there;
  }
  return found;  // the content root's "not found"
}

Result<fs::path> AddressPolicy::ResolveUnder(const Root& root, std::string_view address, bool& missing) {
  std::error_code ec;
  // The weak form does not require the file to exist, so a missing one gets as far as the "not
  // found" message below.
  fs::path candidate = fs::weakly_canonical(root.canonical / fs::path(address), ec);
  if (ec) {
    return Result<fs::path>::Fail(
        Refuse(address, "its path cannot be resolved (" + ec.message() + ")").error());
  }
  candidate = candidate.lexically_normal();
  if (!IsInside(root.canonical, candidate)) {
    return Result<fs::path>::Fail(
        Refuse(address, "it resolves outside the content root '" + root.given.string() + "'").error());
  }
  fs::file_status status = fs::status(candidate, ec);
  if (ec || !fs::is_regular_file(status)) {
    // A folder does not count as missing, so one with this name stops the search before later
    // roots are tried.
    missing = !fs::is_directory(status);
    std::string message =
        "asset '" + Printable(address) + "' not found under content root '" + root.given.string() + "'";
    if (!ec && fs::is_directory(status)) message += " (it is a folder, not a file)";
    return Result<fs::path>::Fail(message);
  }
  return candidate;
}

}  // namespace engine
