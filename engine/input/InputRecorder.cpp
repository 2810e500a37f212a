#include "engine/input/InputRecorder.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// Shortest text that reads back as the same float; "360" is written "360.0" so it reads as a coordinate.
void AppendFloat(std::string& out, float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, ec == std::errc() ? end - buffer : 0);
  out += text;
  if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

}  // namespace

Result<InputRecorder> InputRecorder::Open(const std::string& path) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file)
    return Result<InputRecorder>::Fail("input recording '" + path + "': cannot open file for writing");
  *file << "# recorded input: <when> <action> <finger> <x> <y>\n";
  file->flush();
  InputRecorder recorder;
  recorder.out_ = file.get();
  recorder.owned_ = std::move(file);
  return recorder;
}

InputRecorder::InputRecorder(std::ostream& out) : out_(&out) {}
InputRecorder::InputRecorder(InputRecorder&& other) noexcept
    : owned_(std::move(other.owned_)), out_(std::exchange(other.out_, nullptr)) {}
InputRecorder& InputRecorder::operator=(InputRecorder&& other) noexcept {
  owned_ = std::move(other.owned_);
  out_ = std::exchange(other.out_, nullptr);
  return *this;
}
InputRecorder::~InputRecorder() = default;

std::string InputRecorder::FormatLine(int frame, const RawTouch& touch) {
  std::string line = "f" + std::to_string(frame) + " ";
  line += PhaseName(touch.phase);
  line += " " + std::to_string(touch.finger) + " ";
  AppendFloat(line, touch.position.x);
  line += ' ';
  AppendFloat(line, touch.position.y);
  return line;
}

void InputRecorder::Record(int frame, const RawTouch& touch) {
  if (!out_) return;
  *out_ << FormatLine(frame, touch) << '\n';
  out_->flush();  // a crashed session still leaves its input behind
}

bool InputRecorder::ok() const { return out_ && out_->good(); }

}  // namespace engine
