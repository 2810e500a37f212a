#pragma once
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sdk {

/// Reads one JSON object of a configuration file with checked keys and types. The first problem is kept
/// as a located message ("services.json: ads.interstitial.duration: expected a number, got a string");
/// Finish() reports keys that were never read, with the keys that exist.
class ConfigReader {
 public:
  ConfigReader(const nlohmann::json* object, std::string file, std::string path, std::string* error);

  void Number(const char* key, float& out);
  void Integer(const char* key, int& out);
  void Bool(const char* key, bool& out);
  void String(const char* key, std::string& out);
  /// A delay in seconds, or null for "never".
  void Delay(const char* key, std::optional<float>& out);
  /// A string, or null for none.
  void OptionalString(const char* key, std::optional<std::string>& out);
  /// One of `choices`, or null for none.
  void Choice(const char* key, std::optional<std::string>& out, std::initializer_list<const char*> choices);
  void Strings(const char* key, std::vector<std::string>& out);
  /// An object whose values are integers or strings, kept as text.
  void Scalars(const char* key, std::map<std::string, std::string>& out);
  /// A nested object (absent reads as empty).
  ConfigReader Object(const char* key);
  /// Reports unknown keys; call once every key has been read.
  void Finish();

  bool failed() const { return !error_->empty(); }

 private:
  const nlohmann::json* Take(const char* key);
  void Fail(const std::string& where, const std::string& what);
  std::string Where(const char* key) const;

  const nlohmann::json* object_;
  std::string file_;
  std::string path_;
  std::string* error_;
  std::set<std::string> known_;
};

/// "an integer", "a string"... for messages.
std::string DescribeJsonKind(const nlohmann::json& j);

}  // namespace sdk
