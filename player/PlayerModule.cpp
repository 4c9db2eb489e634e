/*
 * Ties the on-foot player's component types to the text names the registry knows them by. The
 * enemies' life component is registered from here too, because one of the player's components
 * looks it up.
 */
#include "player/PlayerModule.h"

#include "platform/core/Registry.h"
#include "player/Axe.h"
#include "player/Blood.h"
#include "player/BulletCanvas.h"
#include "player/CastGunRay.h"
#include "player/Combat.h"
#include "player/Gun.h"
#include "player/GunParticles.h"
#include "player/PlayerController.h"
#include "player/Punch.h"
#include "player/ShowGunTarget.h"
#include "player/Spark.h"
#include "player/Sword.h"
#include "population/contract/CharacterLife.h"

namespace hc {

void registerPlayerComponents(ComponentRegistry& r) {
  registerCharacterLife(r);  // ShowGunTarget reads the enemy's life
  // The name is a separate string, so renaming a class leaves its registered name as it was until
  // the string is changed too.
  r.add<PlayerController>("PlayerController");
  r.add<Combat>("Combat");
  r.add<Punch>("Punch");
  r.add<Sword>("Sword");
  r.add<Axe>("Axe");
  r.add<Gun>("Gun");
  r.add<BulletCanvas>("BulletCanvas");
  r.add<CastGunRay>("CastGunRay");
  r.add<ShowGunTarget>("ShowGunTarget");
  r.add<GunParticles>("GunParticles");
  r.add<Blood>("Blood");
  r.add<Spark>("Spark");
}

}  // namespace hc
