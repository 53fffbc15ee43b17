/*
 * Switches off its whole node, not just a mesh, when a collider tagged "Player" enters its
 * trigger.
 */
#include "level/DisableMesh.h"

#include "platform/physics/Collider.h"
#include "platform/scene/TypeBuilder.h"

void DisableMesh::OnTriggerEnter(Collider& other) {
    if (other.GetNode()->CompareTag("Player")) GetNode()->SetActive(false);
}

void DisableMesh::RegisterType() { TypeRegistry::Instance().Register<DisableMesh>("DisableMesh"); }
