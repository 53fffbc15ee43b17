#pragma once

// The skin unlock panel as the win window uses it; the skins layer provides
// it (its panel carries this interface). With no panel in the scene every
// skin counts as unlocked, and the win window offers its own crystals.
class SkinOffer {
public:
    virtual ~SkinOffer() = default;
    // A locked skin remains in the catalogue.
    virtual bool HasLockedSkin() const = 0;
    // Shows the panel with the next locked skin, or hides it.
    virtual void ShowOffer(bool show) = 0;
};
