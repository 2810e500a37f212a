/*
 * Reads typed values from one JSON object into caller variables that already hold defaults. Each
 * read goes through Take, which marks the key as known and returns null when it is absent, so a
 * missing key leaves the default untouched. A reader shares one error string with the children
 * made by Object, and Fail keeps just the first message. Finish compares the object's keys with
 * the known set, so it must follow the reads.
 */
#include "sdk/common/ConfigReader.h"

#include <cmath>

namespace sdk {

namespace {
// Stands in for an absent or wrongly typed object, so object_ is never null.
const nlohmann::json kEmptyObject = nlohmann::json::object();
}

std::string DescribeJsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

ConfigReader::ConfigReader(const nlohmann::json* object, std::string file, std::string path,
                           std::string* error)
    : object_(object ? object : &kEmptyObject),
      file_(std::move(file)),
      path_(std::move(path)),
      error_(error) {
  // A wrong type is reported here once; the empty object then makes later reads find nothing and
  // Finish stay quiet.
  if (!object_->is_object()) {
    Fail(path_.empty() ? "top level" : path_, "expected an object, got " + DescribeJsonKind(*object_));
    object_ = &kEmptyObject;
  }
}

// Path "ads" and key "rewarded" give "ads.rewarded"; at the top level the key stands alone.
std::string ConfigReader::Where(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

void ConfigReader::Fail(const std::string& where, const std::string& what) {
  if (error_->empty()) *error_ = file_ + ": " + where + ": " + what;
}

const nlohmann::json* ConfigReader::Take(const char* key) {
  // Recorded even when absent, so Finish can list it among the known keys.
  known_.insert(key);
  auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

void ConfigReader::Number(const char* key, float& out) {
  const auto* j = Take(key);
  if (!j) return;
  // Fail returns void, so this reports the problem and leaves `out` unchanged in one statement.
  if (!j->is_number()) return Fail(Where(key), "expected a number, got " + DescribeJsonKind(*j));
  double v = j->get<double>();
  if (!std::isfinite(v) || v < 0) return Fail(Where(key), "expected a number of seconds of 0 or more");
  out = static_cast<float>(v);
}

void ConfigReader::Integer(const char* key, int& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (!j->is_number_integer()) return Fail(Where(key), "expected an integer, got " + DescribeJsonKind(*j));
  // Fetched as 64 bits so that a value such as 3000000000 is seen and refused, not cut down to
  // int.
  auto v = j->get<long long>();
  if (v < -2147483648LL || v > 2147483647LL) return Fail(Where(key), "integer out of range");
  out = static_cast<int>(v);
}

void ConfigReader::Bool(const char* key, bool& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (!j->is_boolean()) return Fail(Where(key), "expected true or false, got " + DescribeJsonKind(*j));
  out = j->get<bool>();
}

void ConfigReader::String(const char* key, std::string& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (!j->is_string()) return Fail(Where(key), "expected a string, got " + DescribeJsonKind(*j));
  out = j->get<std::string>();
}

void ConfigReader::Delay(const char* key, std::optional<float>& out) {
  const auto* j = Take(key);
  if (!j) return;
  // An explicit null clears the default; an absent key has already returned and keeps it.
  if (j->is_null()) {
    out.reset();
    return;
  }
  float v = 0;
  // Number takes the key again, which puts it back in known_.
  known_.erase(key);
  Number(key, v);
  // failed() looks at the shared error, so an earlier failure elsewhere also leaves `out` as it
  // was.
  if (!failed()) out = v;
}

void ConfigReader::OptionalString(const char* key, std::optional<std::string>& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (j->is_null()) {
    out.reset();
    return;
  }
  if (!j->is_string()) return Fail(Where(key), "expected a string or null, got " + DescribeJsonKind(*j));
  out = j->get<std::string>();
}

void ConfigReader::Choice(const char* key, std::optional<std::string>& out,
                          std::initializer_list<const char*> choices) {
  // Works on a copy, so an unknown word leaves `out` unchanged. With the key absent, the copy
  // still holds the default, which is then matched against the choices as well.
  std::optional<std::string> v = out;
  OptionalString(key, v);
  if (failed() || !v) {
    // Null clears `out` without being compared with the choices.
    if (!failed()) out = v;
    return;
  }
  std::string list;
  for (const char* c : choices) {
    if (*v == c) {
      out = v;
      return;
    }
    list += std::string(list.empty() ? "" : ", ") + "\"" + c + "\"";
  }
  Fail(Where(key), "unknown value \"" + *v + "\" (expected " + list + " or null)");
}

void ConfigReader::Strings(const char* key, std::vector<std::string>& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (!j->is_array()) return Fail(Where(key), "expected a list of strings, got " + DescribeJsonKind(*j));
  // Collected aside so that one bad item leaves `out` as it was, not half filled.
  std::vector<std::string> items;
  for (std::size_t i = 0; i < j->size(); ++i) {
    if (!(*j)[i].is_string()) {
      // The index counts from 0: a bad second item is reported as key[1].
      return Fail(Where(key) + "[" + std::to_string(i) + "]",
                  "expected a string, got " + DescribeJsonKind((*j)[i]));
    }
    items.push_back((*j)[i].get<std::string>());
  }
  out = std::move(items);
}

void ConfigReader::Scalars(const char* key, std::map<std::string, std::string>& out) {
  const auto* j = Take(key);
  if (!j) return;
  if (!j->is_object()) return Fail(Where(key), "expected an object, got " + DescribeJsonKind(*j));
  // Entries merge into `out`: keys already there and not named here survive, and those read before
  // a bad one stay.
  for (auto& [k, v] : j->items()) {
    if (v.is_string()) {
      out[k] = v.get<std::string>();
    } else if (v.is_number_integer()) {
      // The integer 7 is kept as "7"; fractions, booleans and null are refused below.
      out[k] = std::to_string(v.get<long long>());
    } else {
      return Fail(Where(key) + "." + k, "expected an integer or a string, got " + DescribeJsonKind(v));
    }
  }
}

ConfigReader ConfigReader::Object(const char* key) {
  const auto* j = Take(key);
  // A null `j` becomes the empty object in the constructor. The child has its own known keys, so
  // it needs its own Finish.
  return ConfigReader(j, file_, Where(key), error_);
}

void ConfigReader::Finish() {
  for (auto& [k, v] : object_->items()) {
    if (known_.count(k)) continue;
    std::string list;
    for (const auto& n : known_) list += (list.empty() ? "" : ", ") + n;
    Fail(path_.empty() ? "top level" : path_, "unknown key '" + k + "' (known keys: " + list + ")");
    // One unknown key is enough, since Fail would drop the rest.
    return;
  }
}

}  // namespace sdk
