/*
 * Registers the collider shapes' fields, keeps enabled colliders in a live list and invalidates
 * the physics system when that list changes or Refresh is called. It also settles which geometry a
 * mesh or terrain collider uses: its own data first, then the component on the same object. Bounds
 * and the attached body are cached values that the getters hand back as they are, without working
 * anything out.
 */
#include "engine/physics/colliders.h"

#include "engine/core/game_object.h"
#include "engine/core/live_list.h"
#include "engine/graphics/graphics_components.h"
#include "engine/graphics/terrain.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace dm {

Rigidbody* Collider::attachedRigidbody() const { return attached; }

Bounds Collider::bounds() const { return cachedBounds; }

void Collider::Refresh() {
  // Without a current physics system there is nothing to invalidate, so this does nothing.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate();
}

void Collider::OnEnable() {
  // Joins the list first, so it is complete by the time physics is invalidated.
  LiveList<Collider>::Add(this);
  Refresh();
}

void Collider::OnDisable() {
  LiveList<Collider>::Remove(this);
  Refresh();
}

void BoxCollider::Register(TypeBuilder<BoxCollider>& t) {
  RegisterCommon(t);
  t.Field("size", &BoxCollider::size);
  t.Field("center", &BoxCollider::center);
}

void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
  RegisterCommon(t);
  t.Field("radius", &SphereCollider::radius);
  t.Field("center", &SphereCollider::center);
}

void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
  RegisterCommon(t);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
  t.Field("center", &CapsuleCollider::center);
}

void MeshCollider::Register(TypeBuilder<MeshCollider>& t) {
  RegisterCommon(t);
  t.Field("mesh", &MeshCollider::mesh);
  t.Field("convex", &MeshCollider::convex);
}

MeshRef MeshCollider::SourceMesh() const {
  if (mesh) return mesh;
  if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) return renderer->mesh;
  return nullptr;
}

void TerrainCollider::Register(TypeBuilder<TerrainCollider>& t) {
  RegisterCommon(t);
  t.Field("heights", &TerrainCollider::heights);
  t.Field("columns", &TerrainCollider::columns);
  t.Field("cellSize", &TerrainCollider::cellSize);
}

// Outputs are written only on success and error only on failure.
bool TerrainCollider::Grid(std::vector<float>& outHeights, int& outColumns, int& outRows, float& outCell,
                           std::string& error) const {
  const std::string where = "TerrainCollider on \"" + gameObject().Path() + "\": ";
  // Empty heights take everything from the Terrain; columns and cellSize here are then ignored.
  if (heights.empty()) {
    const Terrain* terrain = gameObject().GetComponent<Terrain>();
    if (!terrain || !terrain->loaded()) {
      error = where + "field \"heights\" is empty and the object has no loaded Terrain";
      return false;
    }
    outHeights = terrain->Heights();
    outColumns = terrain->Columns();
    outRows = terrain->Rows();
    outCell = terrain->CellSize();
    return true;
  }
  // Testing columns first keeps zero out of the modulo. 12 heights in 3 columns make 4 rows; 5
  // columns leave a remainder and fail.
  if (columns < 2 || heights.size() % static_cast<size_t>(columns) != 0 ||
      heights.size() / static_cast<size_t>(columns) < 2) {
    error = where + "field \"columns\" (" + std::to_string(columns) + ") must be >= 2 and divide the " +
            std::to_string(heights.size()) + " heights into at least 2 rows";
    return false;
  }
  // Written as a negation so that NaN fails too.
  if (!(cellSize > 0.0f)) {
    error = where + "field \"cellSize\" must be > 0";
    return false;
  }
  outHeights = heights;
  outColumns = columns;
  outRows = static_cast<int>(heights.size() / static_cast<size_t>(columns));
  outCell = cellSize;
  return true;
}

}  // namespace dm
