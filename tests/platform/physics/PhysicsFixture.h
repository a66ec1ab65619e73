/*
 * Registers physics as the world is constructed and offers helpers that place sphere and box
 * objects in it. A test adds a Recorder to an object, steps the world and then reads what the
 * hooks stored. Helpers add only a collider; a test that needs a moving object adds the RigidBody
 * itself.
 */
#pragma once
// Shared setup of the physics tests: a world with physics, and a component that records reports.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace PhysicsTest {

/// Records the trigger and contact hooks of its object.
class Recorder : public Platform::Component {
 public:
  // Enter and exit go into one list, so a test can check their order as well as their names.
  void OnTriggerEnter(Platform::Collider& other) override {
    events.push_back("enter " + other.GetSceneObject().Name());
  }
  void OnTriggerExit(Platform::Collider& other) override { events.push_back("exit " + other.GetSceneObject().Name()); }
  void OnCollisionStay(const Platform::Collision& c) override {
    ++stays;
    lastOther = c.GetSceneObject().Name();
    // A report without contacts leaves the last point and normal as they were, since there is no
    // contact 0 to read.
    if (c.contactCount > 0) lastPoint = c.GetContact(0).point, lastNormal = c.GetContact(0).normal;
  }
  std::vector<std::string> events;
  int stays = 0;
  std::string lastOther;
  Platform::Vector3 lastPoint, lastNormal;
};

class PhysicsWorld : public TestSupport::TestWorld {
 public:
  explicit PhysicsWorld(const Platform::PhysicsDesc& desc = {}) {
    // Registration has to come first: the lookup on the next line finds the physics that it adds
    // to the world.
    Platform::RegisterPhysics(world, types, desc);
    physics = world.Get<Platform::Physics>();
  }
  Platform::SceneObject* Sphere(const std::string& name, const Platform::Vector3& at, float radius,
                                bool trigger = false) {
    auto* o = world.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<Platform::SphereCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    return o;
  }
  Platform::SceneObject* Box(const std::string& name, const Platform::Vector3& at, const Platform::Vector3& size,
                             bool trigger = false) {
    auto* o = world.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<Platform::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }
  // Borrowed from the world, so it must not be deleted or used after the world is gone.
  Platform::Physics* physics = nullptr;
};

}  // namespace PhysicsTest
