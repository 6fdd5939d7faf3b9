// CSV as RFC 4180 has it; the journal is the same format, so one parser reads both.
#include "archivecvt/manifest.h"

#include <charconv>
#include <cstdio>

namespace archivecvt {

namespace {

// Turns rows into CSV lines and back, and file names into text that a CSV file can hold.
// FormatManifest puts the header before the rows that FormatRow writes; ParseRows cuts text into
// records with NextRecord and has RowOf check each one. A record that RowOf refuses is passed
// over, which is also how the header drops out: its "size" is not a number. The order of the
// columns is fixed in three places that must agree: this header, FormatRow and RowOf.
constexpr char kManifestHeader[] = "path,size,sha256,kind,outputs,status,counts,seconds,reason\n";

// The length of the UTF-8 sequence at the start of bytes, 0 when it is not one.
std::size_t Utf8Length(std::string_view bytes) {
  // bytes must not be empty. Leads 0x80 to 0xC1 get length 0: they are continuation bytes, or
  // could only begin an overlong form.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 0;
  }
  // The 0 is a filler for a single byte; the leads tested below all have a length of 3 or 4, so
  // their second byte exists.
  const auto second = static_cast<unsigned char>(bytes.size() > 1 ? bytes[1] : 0);
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid text.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

// Quotes inside a quoted field are doubled: a"b becomes "a""b".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The fields of the CSV record at the start of text, and where it ends; nothing when text
// holds no whole record (no line end after it).
std::optional<std::vector<std::string>> NextRecord(std::string_view text, std::size_t& at) {
  // Begins with one empty field, so an empty line gives a single field, which RowOf refuses.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        // Commas and line ends between quotes are data, so a record may span several lines.
        fields.back() += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      at = i + 1;
      return fields;
    } else if (c != '\r') {
      // A carriage return outside quotes is dropped, so CRLF lines read like LF lines.
      fields.back() += c;
    }
  }
  // Moves past the unfinished record, so that a caller looping on at comes to an end.
  at = text.size();
  return std::nullopt;
}

// The whole text must be the number: "12x", an empty text and a value too large for Number are all
// refused.
template <class Number>
bool ReadNumber(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Row> RowOf(const std::vector<std::string>& fields) {
  if (fields.size() != 9 || fields[0].empty()) return std::nullopt;
  Row row;
  row.path = fields[0];
  if (!ReadNumber(fields[1], row.size)) return std::nullopt;
  row.sha256 = fields[2];
  row.kind = fields[3];
  for (std::size_t start = 0; start < fields[4].size();) {
    // Without a further ';' the end is the field's size. For "a;b" the pieces end at 1 and 3, and
    // start becomes 2, then 4, which ends the loop. An empty field gives no outputs.
    const std::size_t end = std::min(fields[4].find(';', start), fields[4].size());
    row.outputs.push_back(fields[4].substr(start, end - start));
    start = end + 1;
  }
  row.status = fields[5];
  // An empty field means no count, which differs from a count of 0.
  if (!fields[6].empty()) {
    long long count = 0;
    if (!ReadNumber(fields[6], count)) return std::nullopt;
    row.count = count;
  }
  if (!ReadNumber(fields[7], row.seconds)) return std::nullopt;
  row.reason = fields[8];
  if (row.status != "converted" && row.status != "failed" && row.status != "skipped") {
    return std::nullopt;
  }
  return row;
}

}  // namespace

std::string EscapePath(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const std::size_t length = Utf8Length(bytes);
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '\\') {
      // Room for the backslash, the x, two hex digits and the closing zero.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
      // Just one byte is passed over, so the bytes after a broken sequence are each judged anew.
      bytes.remove_prefix(1);
    } else {
      text += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return text;
}

std::string FormatRow(const Row& row) {
  std::string outputs;
  for (const std::string& output : row.outputs) outputs += (outputs.empty() ? "" : ";") + output;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", row.seconds);
  // sha256 and status are written without CsvField, so they must not hold a comma, quote or line
  // end.
  return CsvField(row.path) + ',' + std::to_string(row.size) + ',' + row.sha256 + ',' +
         CsvField(row.kind) + ',' + CsvField(outputs) + ',' + row.status + ',' +
         (row.count ? std::to_string(*row.count) : "") + ',' + seconds + ',' +
         CsvField(row.reason) + '\n';
}

// Adds to rows without clearing it, so a journal parsed after the manifest replaces the manifest's
// rows of the same paths.
void ParseRows(std::string_view text, std::map<std::string, Row>& rows) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto fields = NextRecord(text, at);
    if (!fields) break;
    if (auto row = RowOf(*fields)) rows[row->path] = std::move(*row);
  }
}

std::string FormatManifest(const std::map<std::string, Row>& rows) {
  std::string text = kManifestHeader;
  for (const auto& [path, row] : rows) text += FormatRow(row);
  return text;
}

}  // namespace archivecvt
