#pragma once

namespace Platform {
class SceneObject;
class TypeRegistry;
}  // namespace Platform

namespace Editor {

/// copy was just built from what the file says of original, so both hold the same objects and registered
/// components in the same order. References inside copy that name something inside original are pointed
/// at its counterpart in copy; references to anything outside original stay as they are. Returns how many
/// fields changed.
int RemapInnerReferences(const Platform::TypeRegistry& types, const Platform::SceneObject& original,
                         Platform::SceneObject& copy);

}  // namespace Editor
