// Format strings: fields found first, then filled item by item.
#include "textio/format_using.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "textio/error.h"
#include "textio/number_text.h"

namespace textio {
namespace {

// One field of a format: a run of "#" (numeric) or a backslash, blanks and a backslash.
struct Field {
  std::size_t start;  // position in the format
  std::size_t width;
  bool numeric;
};

std::vector<Field> FindFields(std::string_view format);
void AppendNumericField(std::string& line, double value, std::size_t width);
double NumericValue(const FormatItem& item);
void AppendStringField(std::string& line, std::string_view text, std::size_t width);

}  // namespace

std::string FormatUsing(std::string_view format, std::initializer_list<FormatItem> items) {
  const std::vector<Field> fields = FindFields(format);
  // The literal text after field i runs to the next field, or to the end of the format.
  auto literalAfter = [&](std::size_t i) {
    const std::size_t start = fields[i].start + fields[i].width;
    const std::size_t end = i + 1 < fields.size() ? fields[i + 1].start : format.size();
    return format.substr(start, end - start);
  };
  const std::string_view lead = format.substr(0, fields[0].start);

  std::string line(lead);
  std::size_t next = 0;
  for (const FormatItem& item : items) {
    if (next == fields.size()) {
      next = 0;
      line += lead;
    }
    const Field& field = fields[next];
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      if (field.numeric) Fail(kTypeMismatch);
      AppendStringField(line, *text, field.width);
    } else {
      if (!field.numeric) Fail(kTypeMismatch);
      AppendNumericField(line, NumericValue(item), field.width);
    }
    line += literalAfter(next);
    ++next;
  }
  return line;
}

namespace {

constexpr int kMaxDigitField = 24;

std::optional<Field> FieldAt(std::string_view format, std::size_t position);

std::vector<Field> FindFields(std::string_view format) {
  std::vector<Field> fields;
  for (std::size_t position = 0; position < format.size();) {
    const std::optional<Field> field = FieldAt(format, position);
    if (!field) {
      ++position;
      continue;
    }
    if (field->numeric && field->width > kMaxDigitField) Fail(kIllegalFunctionCall);
    fields.push_back(*field);
    position += field->width;
  }
  if (fields.empty()) Fail(kIllegalFunctionCall);
  return fields;
}

// The field starting at position, if one does: numeric runs of "#", or "\", blanks, "\".
std::optional<Field> FieldAt(std::string_view format, std::size_t position) {
  if (format[position] == '#') {
    std::size_t end = position;
    while (end < format.size() && format[end] == '#') ++end;
    return Field{position, end - position, true};
  }
  if (format[position] == '\\') {
    std::size_t end = position + 1;
    while (end < format.size() && format[end] == ' ') ++end;
    if (end < format.size() && format[end] == '\\')
      return Field{position, end + 1 - position, false};
  }
  return std::nullopt;
}

std::string WholeDigits(double whole);

// A value rounded to a whole number, halves away from zero, right-aligned in width columns.
// A text longer by 1 to 4 columns is written whole after a "%". Still wider values, and
// infinities, come out as "%" and the value's 64-bit number text without its blank sign, so
// a field never turns into hundreds of digits.
void AppendNumericField(std::string& line, double value, std::size_t width) {
  const double whole = std::round(value);
  if (std::isfinite(whole)) {
    std::string text(value < 0 ? 1 : 0, '-');
    text += WholeDigits(std::fabs(whole));
    if (text.size() <= width) {
      line.append(width - text.size(), ' ');
      line += text;
      return;
    }
    if (text.size() <= width + 4) {
      line += '%';
      line += text;
      return;
    }
  }
  const std::string number = NumberText(std::isfinite(whole) ? whole : value);
  line += '%';
  line.append(number, number[0] == ' ' ? 1 : 0);
}

// The decimal digits of a whole, finite, non-negative value, exactly.
std::string WholeDigits(double whole) {
  char text[320];
  char* end = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0).ptr;
  return std::string(text, end);
}

// Every numeric kind is exact as a 64-bit real.
double NumericValue(const FormatItem& item) {
  return std::visit(
      [](auto value) -> double {
        if constexpr (std::is_arithmetic_v<decltype(value)>) {
          return value;
        } else {
          return 0;
        }
      },
      item);
}

void AppendStringField(std::string& line, std::string_view text, std::size_t width) {
  const std::string_view kept = text.substr(0, width);
  line += kept;
  line.append(width - kept.size(), ' ');
}

}  // namespace
}  // namespace textio
