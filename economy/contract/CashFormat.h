#pragma once
// How cash and prices are written on screen: the float with up to 7 significant digits, no trailing zeros
// and no decimal point for whole amounts (300), in exponent form from 10,000,000 on (1E+07). Shared by every
// display of the stored cash: the HUD, the shop, the car's dashboard.
#include <cmath>
#include <cstdio>
#include <string>

namespace hc {

inline std::string generalNumber(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

// The cash line of the HUD and the dashboard.
inline std::string cashLine(float cash) { return "Cash: " + generalNumber(cash); }

}  // namespace hc
