// The points of a Tarnel point file or ASCII point file, read by markcvt's record rule, one at a
// time, with each point's layer by the description table's rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pointexport/sink.h"

namespace pointexport {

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
  // The layer of a code (the table's layer, or the code with "_" for blanks), in UTF-8; each
  // code is looked up and converted once, the answer kept (there are as many as the file has
  // different descriptions, each a short text).
  const std::string& LayerOf(std::string_view code) const;

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

// Reads the points of the file at path in file order, their texts from code page 437 to UTF-8:
// the description trimmed with its case kept, the code NODEF, STATION or the description in
// capitals. Points at X = Y = 0 are skipped and counted, blank lines skipped only. A bad record is
// a run-time error whose detail is "NAME:LINE".
class PointSource {
 public:
  PointSource(const std::string& path, const std::string& name, const Descriptions& descriptions);
  ~PointSource();
  PointSource(const PointSource&) = delete;
  PointSource& operator=(const PointSource&) = delete;

  // The next usable point, or nullptr at the end of the file. The point stays valid until the
  // next call.
  const Feature* Next();
  std::int64_t Skipped() const { return skipped_; }  // lines left out as X = Y = 0

 private:
  struct Channels;
  std::unique_ptr<Channels> channels_;
  std::string name_;
  const Descriptions& descriptions_;
  Feature feature_;
  std::int64_t skipped_ = 0;
};

}  // namespace pointexport
