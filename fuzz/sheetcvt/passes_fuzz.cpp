// Any screen-entity file through the tabulation pass and the DXF pass.
#include "fuzz/sheetcvt/fuzz_support.h"

namespace {

constexpr std::string_view kLayers =
    "0 HEADER SHEETCVT 0 A 0 table\r\n"
    "1 1 0 7 A 0 default\r\n"
    "2 10 ROADS 3 A 0 roads\r\n"
    "3 20 LOTS 1 H 0 lots\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return sheetcvt_fuzz::AnchorArtifactPaths(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sheetcvt_fuzz::RunOnce(
      {{"tnacadla.ndx", kLayers}, {"SRC.TXF", sheetcvt_fuzz::Bytes(data, size)}});
  return 0;
}
