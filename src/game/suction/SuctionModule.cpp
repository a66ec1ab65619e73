/*
 * Makes the suction components and their settings asset known to the type registry under text
 * names, after asking for tweens in the same world.
 */
#include "game/suction/SuctionModule.h"

#include "game/suction/MessMaker.h"
#include "game/suction/MessMakerPoole.h"
#include "game/suction/Player.h"
#include "game/suction/SuckTest.h"
#include "game/suction/Suckable.h"
#include "game/suction/SuctionSettings.h"
#include "game/suction/VacuumParticles.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/TweenModule.h"

namespace Game {

void RegisterSuction(Platform::World& world, Platform::TypeRegistry& types) {
  Platform::RegisterTweens(world);
  types.Asset<SuctionSettings>("Game::SuctionSettings");
  types.Component<Suckable>("Game::Suckable");
  types.Component<Player>("Game::Player");
  types.Component<SuckTest>("Game::SuckTest");
  // VacuumParticles is declared outside namespace Game, so its registered name carries no Game
  // prefix.
  types.Component<VacuumParticles>("VacuumParticles");
  types.Component<MessMakerPoole>("MessMakerPoole");
  types.Component<MessMaker>("MessMaker");
}

}  // namespace Game
