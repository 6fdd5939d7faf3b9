// Any tnacadla.ndx, loaded and then used by a sheet of lines and arcs.
#include "fuzz/sheetcvt/fuzz_support.h"

namespace {

// The sheet stays fixed so that only the index varies between inputs. Its three records differ in
// their L, C and T values, and the last leaves L blank.
constexpr std::string_view kSheet =
    "SCALE: 50\r\nUNITS: 1\r\n"
    "ET:\r\nLN:\r\nL: 10\r\nC: 3\r\nT: A\r\nS: 0.1\r\nS: 0\r\nS: 1\r\nN: 0\r\nE: 0\r\nN: 0\r\n"
    "E: 120\r\nEOR\r\n"
    "ET:\r\nLN:\r\nL: 20\r\nC: 1\r\nT: H\r\nS: 0.1\r\nS: 0\r\nS: 1\r\nN: 0\r\nE: 0\r\nN: 0\r\n"
    "E: 120\r\nEOR\r\n"
    "ET:\r\nAR:\r\nL: \r\nC: 0\r\nT: I\r\nS: 0.1\r\nS: 0\r\nS: 1\r\nN: 0\r\nE: 0\r\nR: 100\r\n"
    "A: 0\r\nA: 1.2\r\nEOR\r\n";

}  // namespace

// libFuzzer calls this once before the first input, while the process is still in its starting
// folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return sheetcvt_fuzz::AnchorArtifactPaths(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sheetcvt_fuzz::RunOnce({{"tnacadla.ndx", sheetcvt_fuzz::Bytes(data, size)}, {"SRC.TXF", kSheet}});
  return 0;
}
