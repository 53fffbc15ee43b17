#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class AudioSource;
class Node;

// Plays the game's sound effects by name. The sounds are the direct children
// of the SoundsMan object that carry an audio source, named as the sound.
class SoundsMan : public Component {
public:
    static bool Play(const std::string& name, float delay);
    static bool PlayPitch(const std::string& name, float pitch, float delay);
    static bool Stop(const std::string& name);
    static void MuteSFX(bool mute);
    static bool IsMuted();
    static SoundsMan* Instance();

    // Copies of each sound made ready when the scene starts, for sounds that
    // overlap themselves in play (more are made if a run needs them).
    int m_copiesPerSound = 12;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    // A copy whose time is up leaves the sounds and waits to be used again.
    void Shelve(Node& copy);
    static void RegisterType();

private:
    static AudioSource* Find(const std::string& name);
    // A copy of the sound's object, to play over itself; gone from the sounds
    // `lifetime` seconds later.
    AudioSource* Duplicate(AudioSource& source, float lifetime);
    Node* MakeCopy(const Node& sound, Node& parent);

    // Copies waiting, by sound, under an inactive node of their own.
    std::map<std::string, std::vector<Node*>> m_spare;
    Ref<Node> m_shelf;
};
