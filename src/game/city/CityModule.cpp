/*
 * Binds the component classes of the city to the names they are registered under. Only the type
 * registry is used; the world is not touched.
 */
#include "game/city/CityModule.h"

#include "game/city/Appearance.h"
#include "game/city/Car.h"
#include "game/city/PeopleSpawner.h"
#include "game/city/Person.h"
#include "game/city/Props.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void RegisterCity(Platform::World& /*world*/, Platform::TypeRegistry& types) {
  types.Component<Outfit>("Game::Outfit");
  types.Component<Livery>("Game::Livery");
  types.Component<Person>("Game::Person");
  types.Component<PeopleSpawner>("Game::PeopleSpawner");
  types.Component<Car>("Game::Car");
  types.Component<CarSpawner>("Game::CarSpawner");
  types.Component<Fan>("Game::Fan");
  // These two names carry no Game:: prefix, unlike the others, although the classes are registered
  // from inside that namespace.
  types.Component<Character_control>("Character_control");
  types.Component<SimpleController>("SimpleController");
}

}  // namespace Game
