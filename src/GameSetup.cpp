#include "GameSetup.h"

#include "data/DataTypes.h"
#include "data/Stats.h"
#include "effects/EffectsTypes.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "hero/Hero.h"
#include "hero/HeroTypes.h"
#include "level/FinishBoxAction.h"
#include "level/LevelTypes.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineSetup.h"
#include "platform/app/Report.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/physics/RigidBody.h"
#include "services/ServicesTypes.h"
#include "skins/SkinBase.h"
#include "skins/SkinsTypes.h"
#include "ui/UIProc.h"
#include "ui/UiTypes.h"
#include "ui/Window.h"

EngineConfig GameSetup::Prepare(const std::string& assetsDir) { return EngineSetup::Prepare(assetsDir, &RegisterTypes); }

void GameSetup::RegisterTypes() {
    RegisterDataTypes();
    RegisterServicesTypes();
    RegisterEffectsTypes();
    RegisterGameTypes();
    RegisterLevelTypes();
    RegisterHeroTypes();
    RegisterUiTypes();
    RegisterSkinsTypes();
}

namespace {

nlohmann::ordered_json Vec(const glm::vec3& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

nlohmann::ordered_json HeroReport() {
    Hero* hero = Hero::FromGame();
    if (!hero) return nullptr;
    nlohmann::ordered_json h;
    h["pos"] = Vec(hero->HeroPosition());
    h["vel"] = Vec(hero->BodyVelocity());
    h["state"] = hero->StateName();
    h["max_speed"] = hero->Record().MaxSpeed();
    h["envelope_ok"] = hero->Record().EnvelopeOk();
    // What ended the run in a crash; null otherwise.
    const CrashCause crash = hero->State().crash;
    h["crash"] = crash == CrashCause::None ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(CrashCauseName(crash));
    return h;
}

// Paid into the next locked skin over its price (0..1); null once every skin is unlocked.
nlohmann::ordered_json SkinProgressReport() {
    const SkinBase& skins = SkinBase::Instance();
    if (!skins.HasClosedSkin()) return nullptr;
    const int price = skins.GetItemPriceFull(skins.GetLastClosed());
    if (price <= 0) return 1.0;
    return static_cast<double>(skins.GetPaid()) / price;
}

const char* StrengthName(HapticImpact strength) {
    switch (strength) {
        case HapticImpact::Light: return "light";
        case HapticImpact::Medium: return "medium";
        case HapticImpact::Heavy: return "heavy";
    }
    return "light";
}

// What the recording backends heard and felt; null in a run that played on real devices.
nlohmann::ordered_json SoundsReport() {
    RecordingSoundBackend* rec = Audio::Recorder();
    if (!rec) return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : rec->PlayedSounds()) list.push_back({{"t", p.time}, {"name", p.clip}});
    return list;
}

nlohmann::ordered_json HapticsReport() {
    RecordingHaptics* rec = Haptics::Recorder();
    if (!rec) return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& f : rec->Impacts()) list.push_back({{"t", f.time}, {"strength", StrengthName(f.strength)}});
    return list;
}

}  // namespace

std::string GameSetup::PrepareRun() {
    const EngineConfig& config = Engine::Get().Config();
    if (config.startLevel < 0) return {};
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return "--level: the scene has no level manager";
    return lm->StartAt(config.startLevel, config.startStage);
}

void GameSetup::AddReportFields(Report& report) {
    report.Add("level", [] { return nlohmann::ordered_json(Stats::Instance().level()); });
    report.Add("level_index", [] { return nlohmann::ordered_json(Stats::Instance().levelIndex()); });
    report.Add("stage", [] {
        LevelManager* lm = LevelManager::Instance();
        return nlohmann::ordered_json(lm ? lm->m_SubLevelIndex : 0);
    });
    report.Add("stage_count", [] {
        LevelManager* lm = LevelManager::Instance();
        return nlohmann::ordered_json(lm ? lm->m_SubLevelsAmount : 0);
    });
    report.Add("scores", [] { return nlohmann::ordered_json(Stats::Instance().scores()); });
    report.Add("gems", [] { return nlohmann::ordered_json(Stats::Instance().gems()); });
    report.Add("rings", [] { return nlohmann::ordered_json(Stats::Instance().rings()); });
    report.Add("rings_required", [] { return nlohmann::ordered_json(RingCounter::GetRingsCount()); });
    report.Add("outcome", [] {
        Game* game = Game::Instance();
        return nlohmann::ordered_json(game ? game->Outcome() : "waiting");
    });
    // The multiplier of the finish box that holds the hero, 1 otherwise.
    report.Add("multiplier", [] {
        FinishBoxAction* box = FinishBoxAction::m_BoxWithPlayer.Get();
        return nlohmann::ordered_json(box ? box->Multiplier() : 1);
    });
    report.Add("skin", [] { return nlohmann::ordered_json(SkinBase::Instance().GetLastOpened()); });
    report.Add("skin_progress", SkinProgressReport);
    report.Add("windows", [] {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        if (UIProc* ui = UIProc::Instance())
            for (Window* w : ui->VisibleWindows()) names.push_back(w->GetNode()->Name());
        return names;
    });
    report.Add("hero", HeroReport);
    report.Add("sounds", SoundsReport);
    report.Add("haptics", HapticsReport);
}
