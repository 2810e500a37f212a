/*
 * Adds this folder's collider, character controller and rigid body types to the registry it is
 * given; a new component type needs its include and its Add line here to join them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Add<BoxCollider>();
  types.Add<CapsuleCollider>();
  types.Add<CharacterController>();
  types.Add<Collider>();
  types.Add<MeshCollider>();
  types.Add<Rigidbody>();
  types.Add<SphereCollider>();
}

}  // namespace engine
