/*
 * Compares the label's text with the text last seen on each update and plays the sound on a
 * difference; enabling stores the current text first, so opening stays silent.
 */
#include "ui/CountdownTick.h"

#include "data/SoundsMan.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/TextLabel.h"

void CountdownTick::OnEnable() {
    if (const TextLabel* label = GetNode()->GetComponent<TextLabel>()) m_shown = label->text();
}

void CountdownTick::OnUpdate() {
    const TextLabel* label = GetNode()->GetComponent<TextLabel>();
    if (!label || label->text() == m_shown) return;
    m_shown = label->text();
    SoundsMan::Play(m_sound, 0.0f);
}

void CountdownTick::RegisterType() {
    TypeRegistry::Instance().Register<CountdownTick>("CountdownTick").Field("m_sound", &CountdownTick::m_sound);
}
