#pragma once
// The weapon the player chose in the shop, the stored "SelectedItem": the name of the chosen item's object.
// The shop writes it; the player's combat and the car-breaking mission read it. The items' names are the
// shop's own: a name that is none of them is bare fists.
#include <string_view>

#include "platform/core/StoredKey.h"

namespace hc {

inline constexpr StoredKey<std::string> kSelectedItem{"SelectedItem"};

namespace shopItem {
inline constexpr std::string_view kPistol = "Item1";
inline constexpr std::string_view kAxe = "Item2";
inline constexpr std::string_view kSword = "Item3";
inline constexpr std::string_view kMP5 = "Item4";
inline constexpr std::string_view kRifle = "Item5";
}  // namespace shopItem

}  // namespace hc
