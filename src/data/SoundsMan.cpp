#include "data/SoundsMan.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeBuilder.h"

void SoundsMan::OnCreate() { _instance = Ref<SoundsMan>(this); }

void SoundsMan::OnStart() {
    // A new scene's sounds replace the last one's.
    m_clips.clear();
    Node* n = GetNode();
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* child = n->Child(i);
        if (auto* source = child->GetComponent<AudioSource>()) m_clips[child->Name()] = Ref<AudioSource>(source);
    }
}

AudioSource* SoundsMan::Find(const std::string& name) {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second.Get();
}

AudioSource* SoundsMan::Duplicate(AudioSource& source, float lifetime) {
    Engine& engine = Engine::Get();
    Node* copy = engine.GetScene().Instantiate(*source.GetNode(), GetNode());
    engine.GetScheduler().DestroyLater(*copy, lifetime);
    return copy->GetComponent<AudioSource>();
}

static void Start(AudioSource& source, float delay) {
    if (delay > 0.0f)
        source.PlayDelayed(delay);
    else
        source.Play();
}

bool SoundsMan::Play(const std::string& name, float delay) {
    if (m_sfxMute) return false;
    AudioSource* source = Find(name);
    SoundsMan* self = _instance.Get();
    if (!source || !self) return false;
    // The same sound may overlap itself: a copy plays while the first goes on.
    if (source->IsPlaying())
        if (AudioSource* copy = self->Duplicate(*source, delay + 2.0f)) source = copy;
    Start(*source, delay);
    return true;
}

bool SoundsMan::PlayPitch(const std::string& name, float pitch, float delay) {
    if (m_sfxMute) return false;
    AudioSource* source = Find(name);
    SoundsMan* self = _instance.Get();
    if (!source || !self) return false;
    AudioSource* copy = self->Duplicate(*source, delay + 2.0f);
    if (!copy) return false;
    copy->pitch(copy->pitch() * pitch);
    Start(*copy, delay);
    return true;
}

bool SoundsMan::Stop(const std::string& name) {
    if (m_sfxMute) return false;
    AudioSource* source = Find(name);
    if (!source) return false;
    if (source->IsPlaying()) source->Stop();
    return true;
}

void SoundsMan::RegisterType() { TypeRegistry::Instance().Register<SoundsMan>("SoundsMan"); }
