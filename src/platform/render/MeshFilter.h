#pragma once
#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"

// The mesh of a node: drawn by a mesh renderer, used by mesh colliders.
// Copies share the mesh. In data, "m_mesh" names a mesh file or describes one inline.
class MeshFilter : public Component {
public:
    const MeshData* Mesh() const { return m_mesh.get(); }
    const MeshHandle& Handle() const { return m_mesh; }
    void SetMesh(MeshHandle mesh) { m_mesh = std::move(mesh); }

    static void RegisterType();

private:
    MeshHandle m_mesh;
};
