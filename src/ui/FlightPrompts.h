#pragma once
#include <string>

#include "hero/FlightState.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;
class TextLabel;

// Words to the player at the moment they matter, one at a time, in one label
// of the HUD. Until the player has flown a stage through (kept in the saved
// progress under m_learnedKey), HOLD as a ring comes up above the hero and
// RELEASE while it climbs too steeply or over the ring; for every player,
// under the parachute "RELEASE TO FLOAT", after a continue "TAP TO FLY ON"
// while the hero waits, and "TOO LOW" while it sinks toward the ground.
class FlightPrompts : public Component {
public:
    enum class Prompt { None, Hold, Release, Float, FlyOn, TooLow };

    // What the choice rests on, measured each frame.
    struct Facts {
        FlightPhase phase = FlightPhase::Waiting;
        bool windingUp = false;
        bool pressed = false;
        bool learning = true;      // the first stage not yet flown through
        bool continued = false;    // this run is a continue
        bool nearGround = false;   // the shadow's warning
        float landingTime = 0.0f;  // under the parachute
        float climbSlope = 0.0f;   // rise over forward speed
        bool ringAhead = false;    // an untaken ring within m_ringAhead in front
        float ringRise = 0.0f;     // how far that ring is above the hero's line of flight
    };

    Ref<TextLabel> m_label;
    Ref<Node> m_panel;  // what shows and hides with the words (else the label itself)
    std::string m_holdText = "HOLD";
    std::string m_releaseText = "RELEASE";
    std::string m_floatText = "RELEASE TO FLOAT";
    std::string m_flyOnText = "TAP TO FLY ON";
    std::string m_lowText = "TOO LOW";
    Color m_color{1.0f};
    Color m_warnColor{1.0f, 0.3f, 0.3f, 1.0f};
    std::string m_learnedKey = "flightLearned";
    float m_ringAhead = 28.0f;  // how far ahead a ring is looked at
    float m_ringAbove = 1.5f;   // a ring this much higher wants a climb
    float m_steepSlope = 1.2f;  // a climb steeper than this wants a release
    float m_floatShow = 2.0f;   // said this long after the parachute opens, held or not

    Prompt Choose(const Facts& f) const;
    const std::string& Text(Prompt p) const;
    Prompt Shown() const { return m_shown; }

    void OnStart() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    Facts Measure() const;
    void Show(Prompt p);
    Prompt m_shown = Prompt::None;
};
