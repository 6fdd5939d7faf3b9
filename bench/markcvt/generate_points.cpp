// Writes a large Tarnel point file and a matching DC_LAYER for timing markcvt:
//   markcvt_bench_input POINTS POINT_FILE DC_LAYER_FILE [full]
// Survey coordinates of a site a few thousand feet across, elevations with three decimals, and
// descriptions drawn from 150 codes (most frequent first, some in lower case) plus station and
// empty descriptions.
// DC_LAYER maps two codes of three to about 60 layer names; the rest become layers of their own,
// so the layer table stays near 100 rows, each well under 32767 points.
// With "full", both tables are as large as markcvt allows: DC_LAYER holds 260 codes, the points
// use the last 130 of them and 128 descriptions it lacks, and the layer table reaches 259 rows,
// so that every look-up of a key searches a full table.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kFeatures[] = {"EDGE OF PAVEMENT",
                                 "TOP OF CURB",
                                 "BOTTOM OF CURB",
                                 "GUTTER",
                                 "SIDEWALK",
                                 "DRIVEWAY",
                                 "FENCE",
                                 "WALL",
                                 "BUILDING CORNER",
                                 "TREE",
                                 "SHRUB",
                                 "HEDGE",
                                 "POWER POLE",
                                 "LIGHT POLE",
                                 "FIRE HYDRANT",
                                 "WATER VALVE",
                                 "GAS VALVE",
                                 "MANHOLE SAN",
                                 "MANHOLE STM",
                                 "CATCH BASIN",
                                 "INLET",
                                 "CULVERT",
                                 "DITCH",
                                 "TOP OF BANK",
                                 "TOE OF SLOPE",
                                 "GROUND SHOT",
                                 "BREAKLINE",
                                 "IRON PIN",
                                 "MONUMENT",
                                 "BENCHMARK"};
const char* const kVariants[] = {"", " N", " S", " E", " W"};
constexpr int kCodes = 150;  // every feature in five variants
constexpr int kFirstPointNumber = 1;
constexpr int kLastPointNumber = 30000;  // point numbers are 16-bit: a long job reuses them

std::string Code(int i) { return std::string(kFeatures[i / 5]) + kVariants[i % 5]; }

// Mapped codes share a layer with their other variants; every third code is left unmapped.
std::string LayerOf(int i) {
  if (i % 3 == 2) return "";
  std::string layer;
  for (const char* c = kFeatures[i / 5]; *c != '\0' && layer.size() < 8; ++c) {
    if (*c != ' ') layer += *c;
  }
  if (i % 5 >= 2) {
    layer += '-';
    layer += std::to_string(i % 5);
  }
  return layer;
}

constexpr int kFullCodes = 260;
constexpr int kFullUsedCodes = 130;
constexpr int kFullUnmapped = 128;

std::string Numbered(const char* word, int i) {
  std::string text = word;
  text += std::to_string(1000 + i);
  return text;
}

// The codes used are the last of the table; the descriptions it lacks come after them.
std::string FullDescription(int pick) {
  if (pick < kFullUsedCodes) return Numbered("CODE ", kFullCodes - kFullUsedCodes + pick);
  return Numbered("SHOT ", pick);
}

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 5 && std::string(argv[4]) == "full";
  if (argc != 4 && !full) {
    std::fprintf(stderr, "usage: %s POINTS POINT_FILE DC_LAYER_FILE [full]\n", argv[0]);
    return 2;
  }
  const long points = std::atol(argv[1]);
  FILE* table = std::fopen(argv[3], "wb");
  FILE* out = std::fopen(argv[2], "wb");
  if (table == nullptr || out == nullptr) {
    std::perror("open");
    return 1;
  }
  for (int i = 0; i < (full ? kFullCodes : kCodes); ++i) {
    if (full) {
      std::fprintf(table, "%-39sL%d\r\n", Numbered("CODE ", i).c_str(), 1000 + i);
    } else {
      std::fprintf(table, "%-39s%s\r\n", Code(i).c_str(), LayerOf(i).c_str());
    }
  }

  // Code frequencies fall off gently with rank, as in a topographic survey.
  std::vector<double> weights;
  for (int i = 0; i < kCodes; ++i) weights.push_back(1 / std::pow(i + 1, 0.6));
  std::mt19937 random(20240607);
  std::discrete_distribution<int> pickCode(weights.begin(), weights.end());
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> pickFull(0, kFullUsedCodes + kFullUnmapped - 1);

  std::fprintf(out, "PNT,NORTHING,EASTING,ELEVATION,DESCRIPTION\r\n");
  double north = 512000, east = 2043000, elevation = 148;
  for (long n = 0; n < points; ++n) {
    // A walk across the site, as a crew moves from shot to shot.
    north = std::fmin(std::fmax(north + (unit(random) - 0.5) * 40, 510000), 514000);
    east = std::fmin(std::fmax(east + (unit(random) - 0.5) * 40, 2041000), 2045000);
    elevation = std::fmin(std::fmax(elevation + (unit(random) - 0.5) * 0.8, 95), 210);
    const long number = kFirstPointNumber + n % (kLastPointNumber - kFirstPointNumber + 1);
    const double roll = unit(random);
    std::string description;
    if (full) {
      // No empty description: its layer would be a 260th row.
      description = FullDescription(pickFull(random));
    } else if (roll < 0.05) {
      description = "CL STA " + std::to_string(10 + n % 90) + "+" + std::to_string(n % 10) + "0";
    } else if (roll < 0.06) {
      description = "";
    } else {
      description = Code(pickCode(random));
      // Some crews key their codes in lower case; the key is the same.
      if (roll > 0.9) {
        for (char& c : description) c = static_cast<char>(std::tolower(c));
      }
    }
    std::fprintf(out, "%ld,%.3f,%.3f,%.3f,%s\r\n", number, north, east, elevation,
                 description.c_str());
  }
  return std::fclose(out) == 0 && std::fclose(table) == 0 ? 0 : 1;
}
