#pragma once
// Scene and prefab files: JSON (comments allowed) describing objects, their
// components and field values, read through the type registry.
//
//   { "objects": [
//       { "name": "Canvas", "layer": "UI", "active": true,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "GameLoading", "LoadingPanel": "Canvas/LoadingPanel" } ],
//         "children": [ ... ] },
//       { "prefab": "Vehicles/Vehicle (1)", "name": "Truck", "position": [0, 2, 0],
//         "overrides": { "Body": { "MeshRenderer": { "color": [1, 0, 0, 1] } } } } ] }
//
// A prefab file holds one object in the same form. References are object
// paths: in a scene from its roots ("Canvas/LoadingPanel"), in a prefab from
// the prefab's root ("." is the root itself). Unknown keys, types, fields,
// handlers or references are load errors that name the file, the object and
// the field; nothing of a failed load stays in the world.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"

namespace dm {

// Reads a JSON data file; comments allowed. False with a message naming the file.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// Loads a scene file into the world and wakes its objects.
bool LoadSceneFile(World& world, const std::string& file, std::string& error);
// The same from an already parsed document (`file` names it in errors).
bool LoadSceneDocument(World& world, const nlohmann::json& doc, const std::string& file, std::string& error);

// Builds one prefab object (dormant, fields set) under `parent`; the caller wakes it.
GameObject* BuildPrefab(World& world, const nlohmann::json& doc, const std::string& file, Transform* parent,
                        std::string& error);

}  // namespace dm
