// The question convention (prompt, one typed line, "Redo from start" until the answer fits)
// and key waits.
#include "textio/console.h"
#include "textio/parse_number.h"
#include "textio/text_operations.h"

namespace textio {
namespace {

bool IsAnswerBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool OnlyBlanksFrom(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!IsAnswerBlank(text[i])) return false;
  }
  return true;
}

}  // namespace

// A typed answer is no file line: a failure after it names no line read before it.
std::string Console::ReadAnswerLine(std::string_view prompt, AskForm form) {
  CheckBreak();
  ForgetLastLine();
  screen_.Put(prompt, false);
  if (form == AskForm::kQuestion) screen_.Put("? ", false);
  if (sink_) sink_->Flush();
  std::optional<std::string> line = keyboard_->ReadAnswer();
  CheckBreak();
  if (!line) Fail(kInputPastEnd);
  bool echoed = keyboard_->EchoesAnswers();
  screen_.Put(*line, echoed);
  screen_.NewLine(echoed);
  return *line;
}

void Console::Reject(bool overflow) {
  if (overflow) WriteLine(kScreen, "Overflow");
  WriteLine(kScreen, "Redo from start");
}

std::string Console::AskText(std::string_view prompt, AskForm form) {
  while (true) {
    std::string line = ReadAnswerLine(prompt, form);
    std::size_t start = 0;
    while (start < line.size() && IsAnswerBlank(line[start])) ++start;
    if (start < line.size() && line[start] == '"') {
      std::size_t close = line.find('"', start + 1);
      if (close == std::string::npos) return line.substr(start + 1);
      if (OnlyBlanksFrom(line, close + 1)) return line.substr(start + 1, close - start - 1);
    } else {
      std::size_t comma = line.find(',', start);
      if (comma == std::string::npos) return TrimRight(std::string_view(line).substr(start));
    }
    Reject(false);
  }
}

namespace {

// The typed number, or nullopt when the line holds more than one number; overflow is set for
// a number that does not fit.
std::optional<double> ScanAnswer(std::string_view line, bool& overflow) {
  ScannedNumber number = ScanNumber(line);
  overflow = number.overflow;
  if (!OnlyBlanksFrom(line, number.end)) return std::nullopt;
  return number.value;
}

}  // namespace

std::int16_t Console::AskInt16(std::string_view prompt, AskForm form) {
  return AskNumber<std::int16_t>(prompt, form, ToInt16);
}

float Console::AskSingle(std::string_view prompt, AskForm form) {
  return AskNumber<float>(prompt, form, ToSingle);
}

double Console::AskDouble(std::string_view prompt, AskForm form) {
  return AskNumber<double>(prompt, form, [](double v) { return v; });
}

template <class T>
T Console::AskNumber(std::string_view prompt, AskForm form, T (*convert)(double)) {
  while (true) {
    std::string line = ReadAnswerLine(prompt, form);
    bool overflow = false;
    std::optional<double> value = ScanAnswer(line, overflow);
    if (value && !overflow) {
      try {
        return convert(*value);
      } catch (const RuntimeError&) {
        overflow = true;
      }
    }
    Reject(overflow && value.has_value());
  }
}

std::string Console::ReadKey() { return NextKey(false); }

std::string Console::WaitKey() { return NextKey(true); }

// A key wait that comes back without a key has met the end of the input.
std::string Console::NextKey(bool wait) {
  CheckBreak();
  ForgetLastLine();
  if (sink_) sink_->Flush();
  std::optional<std::string> key = keyboard_->ReadKey(wait);
  CheckBreak();
  if (!key || (wait && key->empty())) Fail(kInputPastEnd);
  return *key;
}

}  // namespace textio
