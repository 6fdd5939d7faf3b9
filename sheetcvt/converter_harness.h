// For converter tests: a run state on a scripted console in a fresh directory, layers set by
// hand, one record's payload lines (or a whole entity.sub) in entity.sub, and the DXF lines
// written; and the one fixture that the tests of every converter share.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "sheetcvt/dxf_pass.h"
#include "sheetcvt/run_state.h"
#include "sheetcvt/trimmed_lines.h"
#include "tests/test_support.h"
#include "textio/console.h"
#include "textio/error.h"

namespace sheetcvt::testing {

class ConverterHarness {
 public:
  explicit ConverterHarness(SheetScale scale = {50, true})
      : console_(tarnel_test::MakeScriptedConsole("sheetcvt", {})), state_(*console_) {
    state_.scale = scale;
  }

  RunState& state() { return state_; }

  void SetLayer(int index, std::string key, std::string name, std::int16_t colour,
                std::string linetype) {
    LayerEntry& entry = state_.layers[index];
    entry.key = std::move(key);
    entry.name = std::move(name);
    entry.colour = colour;
    entry.linetype = std::move(linetype);
  }

  // Runs the converter on the payload lines (followed by "EOR" and "EOF", as the DXF pass would
  // leave them) and returns every DXF line it wrote, also when it failed.
  template <class Convert>
  std::vector<std::string> Run(Convert convert, const std::vector<std::string>& payload) {
    std::vector<std::string> lines = payload;
    lines.push_back("EOR");
    lines.push_back("EOF");
    tarnel_test::WriteDosLines("entity.sub", lines);
    console_->OpenChannel("entity.sub", textio::FileMode::kInput, kInputChannel);
    console_->OpenChannel("out.dxf", textio::FileMode::kOutput, kOutputChannel);
    try {
      TrimmedLines input(*console_, kInputChannel);
      convert(state_, input);
    } catch (...) {
      console_->CloseAll();
      throw;
    }
    console_->CloseAll();
    return Output();
  }

  // The message of the run-time error the converter stops with; empty when it ends normally.
  template <class Convert>
  std::string RunFailure(Convert convert, const std::vector<std::string>& payload) {
    return tarnel_test::FailureOf([&] { Run(convert, payload); });
  }

  // The whole DXF pass over a hand-made entity.sub, and the DXF lines it wrote.
  std::vector<std::string> Pass(const std::vector<std::string>& entitySub) {
    tarnel_test::WriteDosLines("entity.sub", entitySub);
    state_.outputName = "out.dxf";
    DxfPass(state_);
    return Output();
  }

  std::vector<std::string> Output() { return tarnel_test::ReadDosLines(dir_.path() / "out.dxf"); }

  // The entities wrapped in an ENTITIES section and read back by both DXF readers.
  void ExpectReadable(const std::vector<std::string>& entities,
                      const std::map<std::string, int>& counts) {
    std::vector<std::string> lines = {"  0", "SECTION", "  2", "ENTITIES"};
    lines.insert(lines.end(), entities.begin(), entities.end());
    for (const char* line : {"  0", "ENDSEC", "  0", "EOF"}) lines.push_back(line);
    tarnel_test::WriteDosLines(dir_.path() / "check.dxf", lines);
    tarnel_test::ExpectDxfReadable(dir_.path() / "check.dxf", counts);
  }

 private:
  tarnel_test::TempDir dir_;
  tarnel_test::ScriptedConsole console_;
  RunState state_;
};

// The fixture of a converter's tests: a harness whose layer entry 1 is the given layer, and the
// converter run on a payload, a type with ToLines() or the payload lines themselves.
template <auto Converter, class Payload = std::vector<std::string>>
class ConverterTest : public ::testing::Test {
 protected:
  struct Layer {
    std::string key, name;
    std::int16_t colour;
    std::string linetype;
  };
  explicit ConverterTest(const Layer& first) {
    harness_.SetLayer(1, first.key, first.name, first.colour, first.linetype);
  }

  std::vector<std::string> Convert(const Payload& payload) {
    return harness_.Run(Converter, LinesOf(payload));
  }
  // The message the converter stops with; empty when it ends normally.
  std::string Failure(const Payload& payload) {
    return harness_.RunFailure(Converter, LinesOf(payload));
  }

  ConverterHarness harness_;

 private:
  static std::vector<std::string> LinesOf(const Payload& payload) {
    if constexpr (std::is_same_v<Payload, std::vector<std::string>>) {
      return payload;
    } else {
      return payload.ToLines();
    }
  }
};

using tarnel_test::FailureOf;

// The value lines of every group with the given code, in order.
inline std::vector<std::string> GroupValues(const std::vector<std::string>& dxf,
                                            std::string_view code) {
  std::vector<std::string> values;
  for (std::size_t i = 0; i + 1 < dxf.size(); i += 2) {
    if (dxf[i] == code) values.push_back(dxf[i + 1]);
  }
  return values;
}

}  // namespace sheetcvt::testing
