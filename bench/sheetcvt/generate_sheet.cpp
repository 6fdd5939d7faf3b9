// Writes a large, valid screen-entity file and its layer reference table for benchmarks: the
// six kinds in turn, on survey coordinates of a state-plane sheet, in feet at 1" = 50'.
//   generate_sheet RECORDS DIRECTORY   (writes DIRECTORY/sheet.txf and DIRECTORY/tnacadla.ndx)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Writes a layer table of 40 rows and a sheet whose records refer to those layers. After checking
// the count, main writes and closes the table, then writes the sheet's two header lines and has a
// SheetWriter add one record per index. Each record is a marker, labelled values and an end line,
// with positions and sizes drawn from one random engine. That engine starts from a fixed seed, so
// adding, removing or moving a draw changes the values that come after it.
constexpr int kLayers = 40;
// Kinds are dealt in turn, so 6 * 32767 = 196602 records give each kind exactly 32767.
constexpr long kMostRecords = 6L * 32767;  // every kind's counter stays within 16 bits

class SheetWriter {
 public:
  // The stream is borrowed: main opens it and closes it after the last record.
  explicit SheetWriter(std::FILE* out) : out_(out) {}

  void Record(long index) {
    switch (index % 6) {
      case 0:
        Symbol();
        break;
      case 1:
        Line();
        break;
      case 2:
        Arc();
        break;
      case 3:
        Text();
        break;
      case 4:
        TextOnArc();
        break;
      default:
        FitCurve();
        break;
    }
  }

 private:
  // A new distribution for each call is enough, since the state that must carry on lives in
  // random_.
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  // Both ends are included, so Whole(0, 4) can reach all five entries of a name table.
  int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // The argument's type picks the overload and so the form in the file: 0.0 is written as 0.0000,
  // while 1 is written as 1. Dropping the decimal point from a literal changes the output.
  void Put(const char* label, double value) { std::fprintf(out_, "%s: %.4f\r\n", label, value); }
  void Put(const char* label, int value) { std::fprintf(out_, "%s: %d\r\n", label, value); }
  void Put(const char* label, const char* text) { std::fprintf(out_, "%s: %s\r\n", label, text); }
  void Marker(const char* marker) { std::fprintf(out_, "ET:\r\n%s\r\n", marker); }
  void End() { std::fputs("EOR\r\n", out_); }
  double North() { return Uniform(504000, 510000); }
  double East() { return Uniform(2187000, 2193000); }
  void Layer() {
    // The range matches the table rows that main writes, so every record's layer has a row.
    Put("LAYER", Whole(1, kLayers));
    Put("COLOR", Whole(0, 15));
  }
  // Most lines and arcs have their layer's linetype; one in three is drawn piece by piece.
  const char* Linetype() {
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    return Whole(0, 2) == 0 ? (Whole(0, 1) ? "H" : "I") : kLetters[Whole(0, 6)];
  }
  void Pattern() {
    Put("SYMSIZE", 0.08);
    Put("SYMSIZE2", 0.0);
    Put("SPACING", Uniform(0.6, 1.6));
  }

  void Symbol() {
    Marker("SY:");
    Layer();
    Put("SYMBOL", Whole(1, 63));
    Put("SIZE", Uniform(0.05, 0.15));
    Put("NORTH", North());
    Put("EAST", East());
    End();
  }
  void Line() {
    Marker("LN:");
    Layer();
    Put("LTYPE", Linetype());
    Pattern();
    const double n = North(), e = East(), length = Uniform(20, 300), azimuth = Uniform(0, 6.28);
    Put("NORTH1", n);
    Put("EAST1", e);
    // Azimuths are in radians from north towards east, hence cosine for north and sine for east:
    // at azimuth 0 the line runs due north.
    Put("NORTH2", n + length * std::cos(azimuth));
    Put("EAST2", e + length * std::sin(azimuth));
    End();
  }
  void Arc() {
    Marker("AR:");
    Layer();
    Put("LTYPE", Linetype());
    Pattern();
    const double first = Uniform(0, 6.28);
    Put("NORTH", North());
    Put("EAST", East());
    Put("RADIUS", Uniform(25, 400));
    Put("AZIMUTH1", first);
    // The second azimuth is never reduced to one turn: 6.2 + 1.0 is written as 7.2000, so it stays
    // greater than the first.
    Put("AZIMUTH2", first + Uniform(0.1, 1.2));
    End();
  }
  void Text() {
    Marker("TX:");
    Layer();
    std::fprintf(out_, "TEXT: LOT %d BLOCK %d\r\n", Whole(1, 80), Whole(1, 30));
    Put("FONT", 1);
    Put("SIZE", 0.08);
    Put("SLANT", 0.0);
    Put("NORTH", North());
    Put("EAST", East());
    Put("AZIMUTH", Uniform(0, 6.28));
    End();
  }
  void TextOnArc() {
    static const char* const kNames[] = {"MAIN STREET", "OAK AVENUE", "CEDAR LANE", "RIVER ROAD",
                                         "HILLTOP DRIVE"};
    Marker("TA:");
    Layer();
    Put("TEXT", kNames[Whole(0, 4)]);
    Put("FONT", 1);
    Put("SIZE", 0.08);
    Put("SLANT", 0.0);
    Put("DIRECTION", Whole(0, 1) ? "" : "-");
    // The centre is drawn first and the text's point is set on the circle around it. The radius is
    // not written; it is only implied by the distance between the two points.
    const double n = North(), e = East(), radius = Uniform(150, 600), azimuth = Uniform(0, 6.28);
    Put("NORTH", n + radius * std::cos(azimuth));
    Put("EAST", e + radius * std::sin(azimuth));
    Put("CNORTH", n);
    Put("CEAST", e);
    End();
  }
  void FitCurve() {
    Marker("CV:");
    Layer();
    Put("LTYPE", Linetype());
    for (const char* label : {"A", "B", "C", "D", "E"}) Put(label, 0.0);
    double n = North(), e = East(), azimuth = Uniform(0, 6.28);
    // Writes 40 to 60 points 12 feet apart, 468 to 708 feet along the path. The heading turns by
    // at most 0.2 radians a step, so the curve bends gently instead of jumping about.
    for (int i = Whole(40, 60); i > 0; --i) {
      Put("NORTH", n);
      Put("EAST", e);
      azimuth += Uniform(-0.2, 0.2);
      n += 12 * std::cos(azimuth);
      e += 12 * std::sin(azimuth);
    }
    End();
  }

  std::FILE* out_;
  std::mt19937_64 random_{20240611};
};

// Ends the program with status 1 when the file can't be opened, so callers use the result without
// a null check. Binary mode keeps the written \r\n the same on every platform.
std::FILE* Create(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECORDS DIRECTORY\n", argv[0]);
    return 2;
  }
  const long records = std::strtol(argv[1], nullptr, 10);
  // A count of 0 is accepted and gives a sheet of header lines only.
  if (records < 0 || records > kMostRecords) {
    std::fprintf(stderr, "RECORDS must lie between 0 and %ld\n", kMostRecords);
    return 2;
  }
  // The directory must already exist, as fopen creates files but not directories.
  const std::string directory = argv[2];
  std::FILE* table = Create(directory + "/tnacadla.ndx");
  std::fputs("0 HEADER SHEETCVT 0 A 0 Layer reference table\r\n", table);
  // Rows start at 1, like the layers drawn for the records. Layer 40 gets the name L-40, the
  // number 40 % 16 = 8 and, from index 40 % 9 = 4, the letter E.
  for (int layer = 1; layer <= kLayers; ++layer) {
    std::fprintf(table, "%d %d L-%02d %d %c 0 Survey layer %d\r\n", layer, layer, layer, layer % 16,
                 "ABCDEFGHI"[layer % 9], layer);
  }
  std::fclose(table);
  std::FILE* sheet = Create(directory + "/sheet.txf");
  std::fputs("DRAWING SCALE: 50\r\nUNITS (0=METERS 1=FEET): 1\r\n", sheet);
  SheetWriter writer(sheet);
  for (long i = 0; i < records; ++i) writer.Record(i);
  std::fclose(sheet);
  return 0;
}
