/*
 * Fails the read of a way point list that holds nothing.
 */
#include "game/city/WayPoints.h"

void Platform::FieldTraits<Game::WayPoints>::Check(Game::WayPoints& points, ReadContext& ctx) {
  if (points.empty()) ctx.Fail("a loop needs at least one way point");
}
