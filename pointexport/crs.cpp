// PROJ's C API, one context a call, so that runs in one process share nothing.
#include "pointexport/crs.h"

#include <proj.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "textio/error.h"

namespace pointexport {
namespace {

struct ContextDeleter {
  void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct ObjectDeleter {
  void operator()(PJ* object) const { proj_destroy(object); }
};
using Context = std::unique_ptr<PJ_CONTEXT, ContextDeleter>;
using Object = std::unique_ptr<PJ, ObjectDeleter>;

// PROJ logs its reason (such as "crs not found") before it fails: the last one is kept.
void KeepReason(void* reason, int level, const char* message) {
  // Higher levels are debug and trace output, which would overwrite the error being kept.
  if (level > PJ_LOG_ERROR || message == nullptr) return;
  std::string_view text = message;
  // The prefix goes only when it is a single word: "proj_create: crs not found" becomes "crs not
  // found", while a text with a blank before its first colon stays whole.
  if (const std::size_t colon = text.find(": ");
      colon != std::string_view::npos &&
      text.substr(0, colon).find(' ') == std::string_view::npos) {
    text.remove_prefix(colon + 2);  // PROJ's function name, which says nothing to a user
  }
  *static_cast<std::string*>(reason) = std::string(text);
}

// The system of the horizontal coordinates: a compound system's first part, a bound one's
// source.
Object Horizontal(PJ_CONTEXT* context, Object crs) {
  // Loops because the part taken out can itself be wrapped, such as a bound system inside a
  // compound one. Each step gets the inner object before reset frees the outer one; a null result
  // goes back to ResolveCrs, which reports it.
  for (;;) {
    const PJ_TYPE type = proj_get_type(crs.get());
    if (type == PJ_TYPE_BOUND_CRS) {
      crs.reset(proj_get_source_crs(context, crs.get()));
    } else if (type == PJ_TYPE_COMPOUND_CRS) {
      crs.reset(proj_crs_get_sub_crs(context, crs.get(), 0));
    } else {
      return crs;
    }
    if (crs == nullptr) return crs;
  }
}

// The two feet differ by about 6e-7 m, far more than the 1e-12 allowed for rounding, so a factor
// cannot match both.
LinearUnit UnitOf(double metres) {
  if (std::fabs(metres - 1200.0 / 3937.0) < 1e-12) return LinearUnit::kUsSurveyFoot;
  if (std::fabs(metres - 0.3048) < 1e-12) return LinearUnit::kFoot;
  if (metres == 1) return LinearUnit::kMetre;
  return LinearUnit::kOther;
}

void ReadUnit(PJ_CONTEXT* context, PJ* horizontal, Crs& crs) {
  const PJ_TYPE type = proj_get_type(horizontal);
  crs.geographic = type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS ||
                   type == PJ_TYPE_GEOCENTRIC_CRS;
  Object system(proj_crs_get_coordinate_system(context, horizontal));
  const char* unitName = nullptr;
  double factor = 1;
  // Only the first axis is read, and its unit stands for both horizontal axes. The name belongs to
  // the coordinate system object, so it is copied before that is freed.
  if (system == nullptr || !proj_cs_get_axis_info(context, system.get(), 0, nullptr, nullptr,
                                                  nullptr, &factor, &unitName, nullptr, nullptr)) {
    textio::Fail("the coordinate system " + crs.definition + " has no axes PROJ can read");
  }
  crs.unitName = unitName != nullptr ? unitName : "";
  // For degrees PROJ's factor is radians per degree, about 0.01745. Leaving metresPerUnit at 1
  // matters because the GDAL sink multiplies heights by it for GeoJSON and KML.
  if (crs.geographic) return;  // degrees: no linear unit
  crs.metresPerUnit = factor;
  crs.unit = UnitOf(factor);
}

}  // namespace

const char* UnitName(LinearUnit unit) {
  switch (unit) {
    case LinearUnit::kUsSurveyFoot:
      return "US survey foot";
    case LinearUnit::kFoot:
      return "foot";
    case LinearUnit::kMetre:
      return "metre";
    case LinearUnit::kOther:
      break;
  }
  return "other";
}

Crs ResolveCrs(const std::string& definition) {
  // Declared before the PROJ objects, so that it is destroyed after them.
  Context context(proj_context_create());
  std::string reason;
  proj_log_func(context.get(), &reason, KeepReason);
  Object object(proj_create(context.get(), definition.c_str()));
  // A PROJ string names a system only with +type=crs, which GDAL's users are used to leaving out.
  if (object != nullptr && !proj_is_crs(object.get()) && definition.starts_with('+') &&
      definition.find("+type=crs") == std::string::npos) {
    // The first attempt's message must not be reported for the second one.
    reason.clear();
    object.reset(proj_create(context.get(), (definition + " +type=crs").c_str()));
  }
  if (object == nullptr || !proj_is_crs(object.get())) {
    // A logged message comes first, then the text of PROJ's error number; the fixed sentence below
    // covers a text that PROJ reads as something else, such as an ellipsoid.
    if (reason.empty() && object == nullptr) {
      reason = proj_context_errno_string(context.get(), proj_context_errno(context.get()));
    }
    if (reason.empty()) reason = "it is not a coordinate reference system";
    textio::Fail("--crs " + definition + ": " + reason);
  }
  Crs crs;
  crs.definition = definition;
  if (const char* name = proj_get_name(object.get())) crs.name = name;
  // WKT 1 cannot express every system, and PROJ then returns null. If WKT 2 fails as well, wkt
  // stays empty and the run goes on.
  const char* wkt = proj_as_wkt(context.get(), object.get(), PJ_WKT1_GDAL, nullptr);
  if (wkt == nullptr) wkt = proj_as_wkt(context.get(), object.get(), PJ_WKT2_2019, nullptr);
  if (wkt != nullptr) crs.wkt = wkt;
  const char* authority = proj_get_id_auth_name(object.get(), 0);
  const char* code = proj_get_id_code(object.get(), 0);
  // Codes of other authorities leave epsg empty, as their numbers mean nothing in EPSG's list.
  if (authority != nullptr && code != nullptr && std::string_view(authority) == "EPSG") {
    crs.epsg = std::stoi(code);
  }
  // Name, WKT and code were taken from the whole system, before the move empties object; only the
  // unit comes from the horizontal part.
  Object horizontal = Horizontal(context.get(), std::move(object));
  if (horizontal == nullptr) textio::Fail("--crs " + definition + ": no horizontal system");
  ReadUnit(context.get(), horizontal.get(), crs);
  return crs;
}

}  // namespace pointexport
