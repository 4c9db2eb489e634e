#pragma once
// How cash and prices are written on screen: the float with up to 7 significant digits, no trailing zeros
// and no decimal point for whole amounts (300), in exponent form from 10,000,000 on (1E+07).
#include <string>

namespace hc {
std::string generalNumber(float v);
}  // namespace hc
