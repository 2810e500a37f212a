/*
 * Turns raw touches into lines of script text and writes them to a file the recorder owns or to a
 * stream the caller owns. Open and the public constructor choose the target; the header and each
 * recorded event then go through Write, which tries the file first. Open builds the recorder
 * locally and moves it out, so the type has to be movable.
 */
#include "engine/input/InputRecorder.h"

#include <ostream>
#include <string_view>
#include <utility>

#include "engine/core/FloatChars.h"
#include "engine/io/OutputFile.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Shortest text that reads back as the same float; "360" is written "360.0" so it reads as a coordinate.
void AppendFloat(std::string& out, float value) {
  char buffer[32];
  std::string_view text(buffer, FloatToChars(buffer, buffer + sizeof buffer, value) - buffer);
  out += text;
  // The 'n' catches inf and nan and the 'e' an exponent, so plain whole numbers alone get the
  // suffix: 200.5 stays as it is.
  if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

}  // namespace

Result<InputRecorder> InputRecorder::Open(const std::string& path) {
  auto file = OutputFile::Open(path, "input recording");
  if (!file) return Result<InputRecorder>::Fail(file.error());
  InputRecorder recorder;
  recorder.file_ = std::make_unique<OutputFile>(std::move(file.value()));
  recorder.Write("# recorded input: <when> <action> <finger> <x> <y>\n");
  return recorder;
}

InputRecorder::InputRecorder(std::ostream& out) : out_(&out) {}
// The source's out_ becomes null along with its file_, so a moved-from recorder has no target: its
// Write does nothing and its ok() is false.
InputRecorder::InputRecorder(InputRecorder&& other) noexcept
    : file_(std::move(other.file_)), out_(std::exchange(other.out_, nullptr)) {}
InputRecorder& InputRecorder::operator=(InputRecorder&& other) noexcept {
  file_ = std::move(other.file_);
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

void InputRecorder::Record(int frame, const RawTouch& touch) { Write(FormatLine(frame, touch) + '\n'); }

void InputRecorder::Write(const std::string& text) {
  // Written at once: a crashed session still leaves its input behind.
  if (file_) {
    // ok() turns false with the first failed write, so the error is logged once and later lines
    // are skipped.
    if (file_->ok() && !file_->Write(text)) Log::Error(file_->error());
  } else if (out_) {
    *out_ << text;
    out_->flush();
  }
}

bool InputRecorder::ok() const { return file_ ? file_->ok() : out_ && out_->good(); }

std::string InputRecorder::error() const {
  if (file_) return file_->error();
  return ok() ? "" : "input recording: the stream failed";
}

}  // namespace engine
