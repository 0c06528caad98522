#pragma once
// Collision shapes. A collider on an object with a Rigidbody (or on a child
// of one, without a Rigidbody of its own in between) is part of that body's
// shape; any other collider is static geometry. A trigger collider never
// pushes anything: it reports OnTriggerEnter / Stay / Exit on both objects,
// and it ignores static geometry (only bodies set triggers off).
//
//   { "type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "material": "physics/Mud" }
//   { "type": "SphereCollider", "radius": 0.5, "isTrigger": true }
//   { "type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 1 }
//   { "type": "MeshCollider", "convex": true }            (mesh from the object's MeshRenderer)
//   { "type": "MeshCollider", "mesh": {"box": [1, 2, 3]} }
//   { "type": "TerrainCollider" }                         (heights from the object's Terrain)
//   { "type": "TerrainCollider", "heights": [...], "columns": 3, "cellSize": 2 }
//
// Sizes are scaled by the object's lossy scale. Changing a shape field at
// run time takes effect after Refresh().
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/graphics/graphics_assets.h"
#include "engine/physics/physic_material.h"
#include "engine/render/mesh_data.h"

namespace dm {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  PhysicMaterialRef material;  // null: friction 0.6, no bounce

  // The body this collider belongs to (null for static geometry).
  Rigidbody* attachedRigidbody() const;
  // World axis-aligned box, from the last step (or the last rebuild).
  Bounds bounds() const;
  // Rebuilds the physics shape after a shape field changed.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  // The physics system's side.
  Rigidbody* attached = nullptr;
  Bounds cachedBounds;

 protected:
  template <class T>
  static void RegisterCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &T::isTrigger);
    t.Field("material", &T::material);
  }
};

class BoxCollider : public Collider {
  DM_COMPONENT(BoxCollider)
 public:
  static void Register(TypeBuilder<BoxCollider>& t);
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
};

class SphereCollider : public Collider {
  DM_COMPONENT(SphereCollider)
 public:
  static void Register(TypeBuilder<SphereCollider>& t);
  float radius = 0.5f;
  glm::vec3 center{0.0f};
};

class CapsuleCollider : public Collider {
  DM_COMPONENT(CapsuleCollider)
 public:
  static void Register(TypeBuilder<CapsuleCollider>& t);
  float radius = 0.5f;
  float height = 2.0f;  // end to end, both caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  glm::vec3 center{0.0f};
};

// A triangle mesh (static geometry only) or its convex hull (convex, and
// always when the collider belongs to a body).
class MeshCollider : public Collider {
  DM_COMPONENT(MeshCollider)
 public:
  static void Register(TypeBuilder<MeshCollider>& t);
  // Null: the MeshRenderer mesh of this object. Code with its own MeshData
  // wraps it: std::make_shared<MeshAsset>(MeshAsset{"key", data, ""}).
  MeshRef mesh;
  bool convex = false;
  // The mesh actually used: `mesh`, else the object's MeshRenderer's.
  MeshRef SourceMesh() const;
};

// A height grid, centred on its object in x and z, heights in metres above
// the object. Row 0 is the -z edge and column 0 the -x edge.
class TerrainCollider : public Collider {
  DM_COMPONENT(TerrainCollider)
 public:
  static void Register(TypeBuilder<TerrainCollider>& t);
  std::vector<float> heights;  // rows of `columns` samples; empty: from the object's Terrain
  int columns = 0;
  float cellSize = 1.0f;
  // The grid actually used; false when there is none (no heights and no
  // loaded Terrain), with the reason.
  bool Grid(std::vector<float>& outHeights, int& outColumns, int& outRows, float& outCell, std::string& error) const;
};

}  // namespace dm
