// Where the points go: one feature a point, in file order, then the file closed whole.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "pointexport/crs.h"

namespace pointexport {

// A point as the outputs write it: texts in UTF-8.
struct Feature {
  std::int64_t line = 0;  // in INPUT, for the messages that name it
  int number = 0;
  double north = 0;
  double east = 0;
  double elevation = 0;
  std::string description;
  std::string code;
  std::string layer;
};

class PointSink {
 public:
  virtual ~PointSink() = default;
  // Writes one point. A point the format cannot hold is a run-time error naming its line.
  virtual void Add(const Feature& feature) = 0;
  // Ends the file, given every layer the points are on (in order), and closes it. Only a sink
  // that has finished has written a whole file.
  virtual void Finish(const std::set<std::string>& layers) = 0;
};

// What every sink is told: where to write, the system, and the input's name for messages.
struct SinkSettings {
  std::string path;        // the file to create (beside OUTPUT, under a temporary name)
  std::string inputName;   // INPUT as named, for FILE:LINE
  std::optional<Crs> crs;  // none: the coordinates have no defined system
  LinearUnit units = LinearUnit::kUsSurveyFoot;  // without a system (LandXML)
};

}  // namespace pointexport
