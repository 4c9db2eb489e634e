/*
 * Turns a float into display text, spelling out NaN and the infinities before printf formatting is
 * used.
 */
#include "economy/GeneralNumber.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace hc {

std::string generalNumber(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // 1234567 stays whole, while 12345678 becomes 1.234568E+07.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

}  // namespace hc
