/*
 * Polls the preferences' lock state on update and switches the panel only when that state changes;
 * until the first lock the panel is left as the scene has it.
 */
#include "ui/SaveNotice.h"

#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void SaveNotice::OnUpdate() {
    const bool lockedOut = Engine::Get().GetPrefs().LockedOut();
    if (lockedOut == m_shown) return;
    if (Node* panel = m_panel.Get()) panel->SetActive(lockedOut);
    m_shown = lockedOut;
}

void SaveNotice::RegisterType() {
    TypeRegistry::Instance().Register<SaveNotice>("SaveNotice").Field("m_panel", &SaveNotice::m_panel);
}
