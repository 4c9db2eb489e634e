#pragma once
// A stored setting that several parts of the game share, with its key and its type written once. The
// folder that owns the value declares it in its contract,
//
//   inline constexpr StoredKey<float> kTotalCash{"TotalCash"};
//
// and every reader and writer goes through it: the key is spelt in one place and always read with the type
// it is written with.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Settings.h"

namespace hc {

template <class T>
struct StoredKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "the store holds ints, floats and texts");
  std::string_view key;

  T get(const Settings& s) const {
    if constexpr (std::is_same_v<T, int32_t>)
      return s.getInt(key);
    else if constexpr (std::is_same_v<T, float>)
      return s.getFloat(key);
    else
      return s.getString(key);
  }
  // False (and logged by the store) when the value cannot be stored; the old one stays.
  bool set(Settings& s, T v) const {
    if constexpr (std::is_same_v<T, int32_t>)
      return s.setInt(key, v);
    else if constexpr (std::is_same_v<T, float>)
      return s.setFloat(key, v);
    else
      return s.setString(key, std::move(v));
  }
};

}  // namespace hc
