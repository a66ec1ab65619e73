#pragma once
#include "platform/math/Vector.h"

/// Copies of a vector with one component replaced or offset. The 3-component y and z offsets are
/// spelled WitOffsetY / WitOffsetZ; callers use those names.
struct VectorFluentExtensions {
  static constexpr Platform::Vector2 WithX(Platform::Vector2 v, float x) { return {x, v.y}; }
  static constexpr Platform::Vector2 WithOffsetX(Platform::Vector2 v, float dx) { return {v.x + dx, v.y}; }
  static constexpr Platform::Vector2 WithY(Platform::Vector2 v, float y) { return {v.x, y}; }
  static constexpr Platform::Vector2 WithOffsetY(Platform::Vector2 v, float dy) { return {v.x, v.y + dy}; }

  static constexpr Platform::Vector3 WithX(Platform::Vector3 v, float x) { return {x, v.y, v.z}; }
  static constexpr Platform::Vector3 WithOffsetX(Platform::Vector3 v, float dx) { return {v.x + dx, v.y, v.z}; }
  static constexpr Platform::Vector3 WithY(Platform::Vector3 v, float y) { return {v.x, y, v.z}; }
  static constexpr Platform::Vector3 WitOffsetY(Platform::Vector3 v, float dy) { return {v.x, v.y + dy, v.z}; }
  static constexpr Platform::Vector3 WithZ(Platform::Vector3 v, float z) { return {v.x, v.y, z}; }
  static constexpr Platform::Vector3 WitOffsetZ(Platform::Vector3 v, float dz) { return {v.x, v.y, v.z + dz}; }
};
