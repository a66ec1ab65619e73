#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Registers the UI types and the font loader, and adds the UI system to the world if missing.
void RegisterUi(World& world, TypeRegistry& types);

}  // namespace Platform
