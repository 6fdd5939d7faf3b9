// Format strings: the two fixed-layout lines the programs write (the entity counters and the
// printed layer table), built from a format text and a list of items.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace textio {

using FormatItem = std::variant<std::int16_t, std::int32_t, float, double, std::string_view>;

// One line built from the format's "#" runs and "\  \" fields, items taken in order, the
// format restarting while items remain. A format without a field, or a field of more than 24
// digits, is "Illegal function call"; a text for a "#" field or a number for a string field is
// "Type mismatch".
std::string FormatUsing(std::string_view format, std::initializer_list<FormatItem> items);

}  // namespace textio
