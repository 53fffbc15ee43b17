#include "data/SoundsMan.h"

#include <algorithm>

#include "data/SoundCopy.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiControl.h"

namespace {
// The class-wide state, as long as the application runs (it goes with the engine).
struct Shared {
    std::map<std::string, Ref<AudioSource>> clips;  // m_clips
    bool sfxMute = false;                           // m_sfxMute
    Ref<SoundsMan> instance;                        // _instance
};
Shared& S() { return Engine::Service<Shared>(); }
}  // namespace

void SoundsMan::MuteSFX(bool mute) { S().sfxMute = mute; }

bool SoundsMan::IsMuted() { return S().sfxMute; }

SoundsMan* SoundsMan::Instance() { return S().instance.Get(); }

void SoundsMan::OnCreate() {
    S().instance = Ref<SoundsMan>(this);
    // Every button and switch the player presses clicks.
    UiControl::SetClickListener([](UiControl&) { Play("click", 0.0f); });
}

void SoundsMan::OnDestroy() {
    if (S().instance.Get() == this) UiControl::SetClickListener(nullptr);
}

void SoundsMan::OnStart() {
    // A new scene's sounds replace the last one's.
    std::map<std::string, Ref<AudioSource>>& clips = S().clips;
    clips.clear();
    Node* n = GetNode();
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* child = n->Child(i);
        if (auto* source = child->GetComponent<AudioSource>()) clips[child->Name()] = Ref<AudioSource>(source);
    }
    // The copies are made now, as the scene loads, not while the player flies.
    Scene& scene = Engine::Get().GetScene();
    Node* shelf = scene.CreateNode("SoundCopies");
    shelf->SetActive(false);
    m_shelf = Ref<Node>(shelf);
    m_spare.clear();
    for (const auto& [name, source] : clips) {
        std::vector<Node*>& spare = m_spare[name];
        spare.reserve(static_cast<size_t>(std::max(m_copiesPerSound, 1)) * 2);
        for (int k = 0; k < m_copiesPerSound; ++k) spare.push_back(MakeCopy(*source->GetNode(), *shelf));
    }
}

Node* SoundsMan::MakeCopy(const Node& sound, Node& parent) {
    Node* copy = Engine::Get().GetScene().Instantiate(sound, &parent);
    copy->AddComponent<SoundCopy>();
    return copy;
}

void SoundsMan::Shelve(Node& copy) {
    Node* shelf = m_shelf.Get();
    if (!shelf) return;
    copy.SetParent(shelf, false);  // inactive there: its sound stops
    m_spare[copy.Name()].push_back(&copy);
}

AudioSource* SoundsMan::Find(const std::string& name) {
    const auto& clips = S().clips;
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.Get();
}

AudioSource* SoundsMan::Duplicate(AudioSource& source, float lifetime) {
    Node* copy = nullptr;
    std::vector<Node*>& spare = m_spare[source.GetNode()->Name()];
    if (!spare.empty()) {
        copy = spare.back();
        spare.pop_back();
        copy->SetParent(GetNode(), false);
    } else {
        copy = MakeCopy(*source.GetNode(), *GetNode());
    }
    auto* audio = copy->GetComponent<AudioSource>();
    // As the sound is now: a copy made earlier may have played at another pitch.
    audio->volume(source.volume());
    audio->pitch(source.pitch());
    copy->GetComponent<SoundCopy>()->Invoke("Shelve", lifetime);
    return audio;
}

static void Start(AudioSource& source, float delay) {
    if (delay > 0.0f)
        source.PlayDelayed(delay);
    else
        source.Play();
}

bool SoundsMan::Play(const std::string& name, float delay) {
    if (IsMuted()) return false;
    AudioSource* source = Find(name);
    SoundsMan* self = Instance();
    if (!source || !self) return false;
    // The same sound may overlap itself: a copy plays while the first goes on.
    if (source->IsPlaying())
        if (AudioSource* copy = self->Duplicate(*source, delay + 2.0f)) source = copy;
    Start(*source, delay);
    return true;
}

bool SoundsMan::PlayPitch(const std::string& name, float pitch, float delay) {
    if (IsMuted()) return false;
    AudioSource* source = Find(name);
    SoundsMan* self = Instance();
    if (!source || !self) return false;
    AudioSource* copy = self->Duplicate(*source, delay + 2.0f);
    if (!copy) return false;
    copy->pitch(copy->pitch() * pitch);
    Start(*copy, delay);
    return true;
}

bool SoundsMan::Stop(const std::string& name) {
    if (IsMuted()) return false;
    AudioSource* source = Find(name);
    if (!source) return false;
    if (source->IsPlaying()) source->Stop();
    return true;
}

void SoundsMan::RegisterType() {
    TypeRegistry::Instance().Register<SoundsMan>("SoundsMan").Field("m_copiesPerSound", &SoundsMan::m_copiesPerSound);
    SoundCopy::RegisterType();
}
