#include "level/SceneObject.h"

#include "platform/scene/TypeBuilder.h"

void SceneObject::SetFinishRing(bool subLevelLast) {
    m_currentState = subLevelLast ? finishState::lasSubLvl : finishState::subLvl;
    if (Node* platform = m_finishPlatform.Get()) platform->SetActive(subLevelLast);
}

void SceneObject::RegisterType() {
    TypeRegistry::Instance()
        .Register<SceneObject>("SceneObject")
        .Field("m_isFinish", &SceneObject::m_isFinish)
        .Enum("m_currentState", &SceneObject::m_currentState, {{"subLvl", 0}, {"lasSubLvl", 1}})
        .Field("m_finishPlatform", &SceneObject::m_finishPlatform)
        .Field("m_lastBoxPlatform", &SceneObject::m_lastBoxPlatform);
}
