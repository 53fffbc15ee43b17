#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Node.h"

// A timed change of one property of one scene object, run by an EffectProc.
// The base changes nothing, so a plain Effect is a wait of its duration.
class Effect {
public:
    explicit Effect(float fxTime, bool _next = false);
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void Start();
    bool isStarted() const { return start; }
    float GetLifeTime() const;
    // Sine ease-out of the elapsed share: 0 at the start, 1 at the end.
    float GetCoeff() const;
    bool IsEnd() const;
    bool IsNext() const { return next; }
    float TimeLeft() const;

    void SetTargetObj(Node* go) { target = go; }
    // The target, or its direct child named targetObjName when one is set.
    Node* GetTargetObj();
    void SetTargetObjName(std::string name) { targetObjName = std::move(name); }
    const std::string& GetTargetObjName() const { return targetObjName; }
    const std::string& GetFxName() const { return fxName; }

    virtual void Update() {}
    virtual void onStart() {}

protected:
    float Elapsed() const;

    bool start = false;
    bool next = false;
    float timeStart = 0.0f;
    float effectTime = -1.0f;
    std::string targetObjName;
    Ref<Node> target;
    Ref<Node> subTarget;
    std::string fxName = "fx";
};
