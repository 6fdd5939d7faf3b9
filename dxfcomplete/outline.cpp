// Text boxes, marker inserts and bulges: the shapes around the entities' points.
#include "dxfcomplete/outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfcomplete {
namespace {

constexpr double kDegrees = std::numbers::pi / 180;
constexpr double kDescent = 1.0 / 3;  // below the baseline, in heights

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t CountTextCharacters(std::string_view value) {
  // Up to the first % or \ a byte is a character: most values hold neither.
  std::size_t at = 0;
  while (at < value.size() && value[at] != '%' && value[at] != '\\') ++at;
  std::size_t count = at;
  for (; at < value.size(); ++count) {
    if (value.compare(at, 2, "%%") == 0 && at + 2 < value.size()) {
      const char code = value[at + 2];
      if (IsDigit(code)) {
        std::size_t end = at + 2;
        while (end < value.size() && end < at + 5 && IsDigit(value[end])) ++end;
        at = end;
      } else {
        at += 3;
        const char lower = static_cast<char>(code | 0x20);
        if (lower == 'u' || lower == 'o' || lower == 'k') --count;  // a switch, not drawn
      }
    } else if (value.compare(at, 3, "\\U+") == 0 && at + 7 <= value.size()) {
      at += 7;
    } else {
      ++at;
    }
  }
  return count;
}

void AddText(Extents& extents, const Ocs& ocs, const TextPlacement& text) {
  double height = std::abs(text.height);
  double width = static_cast<double>(text.characters) * height * std::abs(text.widthFactor);
  if (text.characters == 0) return;  // nothing drawn: the insertion point stands for it
  const Point align = text.alignGiven ? text.align : text.insert;
  Point at = text.insert;
  double rotation = text.rotation * kDegrees;
  int horizontal = text.horizontal, vertical = text.vertical;
  if (horizontal == 3 || horizontal == 5) {
    // Aligned and fit: between the two points, centred on the baseline; aligned keeps the
    // letters' proportions, so its height changes with its width.
    const double dx = align.x - text.insert.x, dy = align.y - text.insert.y;
    const double length = std::hypot(dx, dy);
    if (length > 0) {
      rotation = std::atan2(dy, dx);
      if (horizontal == 3 && width > 0) height *= length / width;
      width = length;
    }
    at = {(text.insert.x + align.x) / 2, (text.insert.y + align.y) / 2, text.insert.z};
    horizontal = 1;
    vertical = 0;
  } else if (horizontal == 4) {  // middle: the centre of the letters' height
    at = align;
    horizontal = 1;
    vertical = 2;
  } else if (horizontal != 0 || vertical != 0) {
    at = align;
  }
  // The box in the text's own axes, from the point it is aligned by.
  const double left = horizontal == 1 ? -width / 2 : horizontal == 2 ? -width : 0;
  const double bottom = vertical == 1   ? 0
                        : vertical == 2 ? -height / 2 - height * kDescent
                        : vertical == 3 ? -height - height * kDescent
                                        : -height * kDescent;
  const double top = bottom + height + height * kDescent;
  // Most text stands upright and unslanted: no tangent, sine or cosine for it (on the
  // bench/dxfcomplete points, 540,000 ATTRIBs).
  const double slant = text.oblique == 0 ? 0 : std::tan(text.oblique * kDegrees);
  const double mirrorX = text.flags & 2 ? -1 : 1, mirrorY = text.flags & 4 ? -1 : 1;
  if (rotation == 0 && slant == 0) {  // a box along the axes: two corners hold it
    const double x0 = left * mirrorX, x1 = (left + width) * mirrorX;
    extents.Add(ocs, {at.x + x0, at.y + bottom * mirrorY, text.insert.z});
    extents.Add(ocs, {at.x + x1, at.y + top * mirrorY, text.insert.z});
    return;
  }
  const double c = std::cos(rotation);
  const double s = std::sin(rotation);
  for (const auto& [u, v] :
       {std::pair{left, bottom}, {left + width, bottom}, {left, top}, {left + width, top}}) {
    const double x = (u + v * slant) * mirrorX, y = v * mirrorY;
    extents.Add(ocs, {at.x + x * c - y * s, at.y + x * s + y * c, text.insert.z});
  }
}

Point MarkerHalfSize(const Ocs& ocs, double xScale, double yScale, double rotation) {
  // Upright in the world, as markcvt's points are: the scales themselves, no trigonometry.
  if (rotation == 0 && ocs.world) return {std::abs(xScale), std::abs(yScale), 0};
  const double c = std::cos(rotation * kDegrees), s = std::sin(rotation * kDegrees);
  // The images of the block's x and y axes, in the world.
  const Point u = ocs.ToWorld({xScale * c, xScale * s, 0});
  const Point v = ocs.ToWorld({-yScale * s, yScale * c, 0});
  return {std::hypot(u.x, v.x), std::hypot(u.y, v.y), std::hypot(u.z, v.z)};
}

void AddBulge(Extents& extents, const Ocs& ocs, const Point& from, const Point& to, double bulge) {
  // A bulge so slight that its arc stays within a millionth of the chord is drawn straight:
  // the arc's centre would stand so far off that its points would lose their precision.
  if (std::abs(bulge) < 1e-6) return;
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double chord = std::hypot(dx, dy);
  if (chord == 0) return;
  // The centre stands off the chord's middle, to the left for a counter-clockwise arc.
  const double angle = 4 * std::atan(bulge);
  const double radius = chord / (2 * std::sin(std::abs(angle) / 2));
  const double offset = (1 - bulge * bulge) / (4 * bulge);  // of the chord, leftward
  const Point center{(from.x + to.x) / 2 - dy * offset, (from.y + to.y) / 2 + dx * offset, from.z};
  const double a = std::atan2(from.y - center.y, from.x - center.x) / kDegrees;
  const double b = std::atan2(to.y - center.y, to.x - center.x) / kDegrees;
  if (bulge > 0) {
    extents.AddArc(ocs, center, radius, a, b);
  } else {
    extents.AddArc(ocs, center, radius, b, a);
  }
}

}  // namespace dxfcomplete
