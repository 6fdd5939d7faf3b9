// The points of a Tarnel point file or ASCII point file, read by markcvt's record rule, one at a
// time, with each point's layer by the description table's rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pointexport {

// One usable record, its texts as the file holds them (bytes above 127 still code page 437).
struct Point {
  std::int64_t line = 0;  // the line of the file that holds it, from 1
  std::int16_t number = 0;
  double north = 0;
  double east = 0;
  double elevation = 0;
  std::string description;  // trimmed, case kept
  std::string code;         // NODEF, STATION or the description in capitals
  std::string layer;        // the description table's layer, or the code with "_" for blanks
};

// The description table of a DC_LAYER file; empty: every code is unmapped.
class Descriptions {
 public:
  Descriptions();
  ~Descriptions();
  Descriptions(Descriptions&&) noexcept;
  Descriptions& operator=(Descriptions&&) noexcept;
  // Reads the whole file at path (as named by name in messages). Failing: a run-time error
  // whose detail names the file and line.
  static Descriptions Load(const std::string& path, const std::string& name);
  // The layer of a code; each code is looked up once, the answer kept (there are as many as
  // the file has different descriptions, each a short text).
  const std::string& LayerOf(std::string_view code) const;

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

// Reads the points of the file at path in file order; points at X = Y = 0 are skipped and
// counted, blank lines skipped only. A bad record is a run-time error whose detail is "NAME:LINE".
class PointSource {
 public:
  PointSource(const std::string& path, const std::string& name, const Descriptions& descriptions);
  ~PointSource();
  PointSource(const PointSource&) = delete;
  PointSource& operator=(const PointSource&) = delete;

  // The next usable point, or nullptr at the end of the file. The point stays valid until the
  // next call.
  const Point* Next();
  std::int64_t Skipped() const { return skipped_; }  // lines left out as X = Y = 0

 private:
  struct Channels;
  std::unique_ptr<Channels> channels_;
  std::string name_;
  const Descriptions& descriptions_;
  Point point_;
  std::int64_t skipped_ = 0;
};

}  // namespace pointexport
