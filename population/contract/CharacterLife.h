#pragma once
// A walking character's life as other folders read it. Ped (population/) is the one that carries it; a
// component elsewhere asks the object it sits on:
//
//   if (const CharacterLife* life = object().get<CharacterLife>(); life && life->alive()) ...
//
// Modules that read it register the type (registering again is harmless), so that it is known whichever
// module comes first.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/StoredKey.h"

namespace hc {

class CharacterLife : public Component {
 public:
  virtual bool alive() const = 0;
};

// The player's life as the screens read it: his Ped writes it whenever it changes (the hit flash and the
// death screen follow it).
inline constexpr StoredKey<float> kStoredPlayerHealth{"PlayerHealth"};

inline void registerCharacterLife(ComponentRegistry& r) { r.addAbstract<CharacterLife>("CharacterLife"); }

}  // namespace hc
