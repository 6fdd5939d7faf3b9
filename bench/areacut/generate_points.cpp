// Writes a large Tarnel ASCII point file and prints the four window point numbers (north,
// south, west, east) that select about a quarter of its points.
//
//   areacut_bench_input POINTS FILE
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace {

// Points are spread over 10000 x 10000 units; the window is the middle 5000 x 5000.
constexpr double kSouthEdge = 10000, kWestEdge = 5000, kSize = 10000;
constexpr int kFirstNumber = 5;  // 1 to 4 are the window points
constexpr int kLastNumber = 32767;

const char* const kDescriptions[] = {"TOPO", "EP", "CL", "FENCE,POST", "BLDG COR", "IP FOUND"};

void AppendFixed(std::string& line, double value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  line.append(buffer, end.ptr);
}

void WritePoint(std::ofstream& out, int number, double north, double east, double elevation,
                const char* description) {
  std::string line = std::to_string(number);
  line += ',';
  AppendFixed(line, north);
  line += ',';
  AppendFixed(line, east);
  line += ',';
  AppendFixed(line, elevation);
  line += ',';
  line += description;
  line += "\r\n";
  out << line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: areacut_bench_input POINTS FILE\n";
    return 2;
  }
  const long points = std::strtol(argv[1], nullptr, 10);
  std::ofstream out(argv[2], std::ios::binary);
  if (points < 4 || !out) {
    std::cerr << "areacut_bench_input: need at least 4 points and a writable file\n";
    return 2;
  }
  // Window points just inside the wanted limits: floor + 1 and floor - 1 land on them.
  WritePoint(out, 1, 17499.6, 10000, 150, "WINDOW N");
  WritePoint(out, 2, 12501.3, 10000, 150, "WINDOW S");
  WritePoint(out, 3, 15000, 7501.2, 150, "WINDOW W");
  WritePoint(out, 4, 15000, 12499.5, 150, "WINDOW E");
  std::mt19937_64 random(20241222);
  std::uniform_real_distribution<double> unit(0, 1);
  for (long i = 4; i < points; ++i) {
    const int number = kFirstNumber + static_cast<int>((i - 4) % (kLastNumber - kFirstNumber + 1));
    const double north = kSouthEdge + kSize * unit(random);
    const double east = kWestEdge + kSize * unit(random);
    // One point in twenty is calculated and has no elevation.
    const double elevation = unit(random) < 0.05 ? 0 : 100 + 200 * unit(random);
    WritePoint(out, number, north, east, elevation, kDescriptions[i % 6]);
  }
  out.close();
  if (!out) {
    std::cerr << "areacut_bench_input: write failed\n";
    return 1;
  }
  std::cout << "1 2 3 4\n";
  return 0;
}
