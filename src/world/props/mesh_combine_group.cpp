/*
 * Drops the group's shared references to its merged meshes when it is destroyed.
 */
#include "world/props/mesh_combine_group.h"

void MeshCombineGroup::OnDestroy() {
    generatedMeshes_.clear();
}
