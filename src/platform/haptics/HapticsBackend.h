#pragma once

enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };

// Where vibrations go: a game controller's rumble, a recorder, or nowhere.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Impact(HapticImpact strength) = 0;
};
