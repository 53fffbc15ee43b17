/*
 * Gives the game one clock, made on first use on a node of its own, and passes application events
 * on to it. Pause and quit both end the session, so the clock writes its records at either.
 */
#include "data/TimeAntiCheat.h"

#include "data/TAC_Android.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"

Ref<TimeAntiCheat> TimeAntiCheat::instance;

TimeAntiCheat& TimeAntiCheat::Instance() {
    if (!instance) {
        Scene& scene = Engine::Get().GetScene();
        Node* node = scene.CreateNode("TimeAntiCheat_SINGLETON");
        instance = node->AddComponent<TimeAntiCheat>();
        scene.KeepOnReload(node);
    }
    return *instance;
}

TAC_Core& TimeAntiCheat::Core() {
    // The TAC_Android constructor reads what the last run stored, so it has to run before a
    // SessionEnd overwrites those values; reaching the clock only through here keeps that order.
    if (!_tacCore) _tacCore = std::make_unique<TAC_Android>();
    return *_tacCore;
}

void TimeAntiCheat::OnCreate() { Core(); }

void TimeAntiCheat::OnAppPause() { Core().SessionEnd(); }

void TimeAntiCheat::OnAppResume() { Core().SessionStart(); }

void TimeAntiCheat::OnAppQuit() { Core().SessionEnd(); }

void TimeAntiCheat::RegisterType() { TypeRegistry::Instance().Register<TimeAntiCheat>("TimeAntiCheat"); }
