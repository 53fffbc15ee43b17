/*
 * Connects the game to the engine: it registers component types, adopts the recording, replay and
 * watching systems, starts a chosen stage and supplies the report's fields. A replay passes
 * through two calls: LoadReplay reads and checks it and parks it in g_loaded, then PlayReplay
 * takes it out, starts its stage and hands it to the ReplayPlayer. The functions that prepare,
 * load or play return an empty string on success and the reason as text on failure. Report fields
 * are built from the singletons' state at the time they are asked for.
 */
#include "GameSetup.h"

#include "data/DataTypes.h"
#include "data/Stats.h"
#include "effects/EffectsTypes.h"
#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/LevelManager.h"
#include "game/Level.h"
#include "game/Replay.h"
#include "game/ReplayPlayer.h"
#include "game/RingCounter.h"
#include "game/RunRecorder.h"
#include "game/RunWatch.h"
#include "game/StageSet.h"
#include "hero/Ghost.h"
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
#include "platform/prefs/BoundedRead.h"
#include "platform/scene/Node.h"
#include "services/ServicesTypes.h"
#include "skins/SkinBase.h"
#include "skins/SkinsTypes.h"
#include "ui/UIProc.h"
#include "ui/UiTypes.h"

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

// Null when there is no hero, so a reader of the report has to allow for a missing object here.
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
    // CrashCause::None is written as JSON null, not as a cause's name.
    h["crash"] = crash == CrashCause::None ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(CrashCauseName(crash));
    return h;
}

// Paid into the next locked skin over its price (0..1); null once every skin is unlocked.
nlohmann::ordered_json SkinProgressReport() {
    const SkinBase& skins = SkinBase::Instance();
    if (!skins.HasClosedSkin()) return nullptr;
    const int price = skins.GetItemPriceFull(skins.GetLastClosed());
    // A price of zero or less counts as fully paid, which also keeps the division below from
    // dividing by zero.
    if (price <= 0) return 1.0;
    // 150 paid towards a price of 600 gives 0.25; the cast keeps the fraction.
    return static_cast<double>(skins.GetPaid()) / price;
}

const char* StrengthName(HapticImpact strength) {
    switch (strength) {
        case HapticImpact::Light: return "light";
        case HapticImpact::Medium: return "medium";
        case HapticImpact::Heavy: return "heavy";
    }
    // Reached only by a value outside the three named strengths; the switch has no default case.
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

// A replay's run as recorded and as it played here; null when none plays.
nlohmann::ordered_json ReplayReport() {
    const ReplayPlayer* player = ReplayPlayer::Current();
    // A player can exist with nothing to play, since PrepareRun adopts one for every run, so
    // Given() is asked as well.
    if (!player || !player->Given()) return nullptr;
    // One lambda writes both runs, so "recorded" and "played" carry the same keys and can be
    // compared field by field.
    auto end = [](const Replay& r) {
        return nlohmann::ordered_json{{"outcome", r.outcome}, {"outcome_step", r.outcomeStep}, {"rings", r.rings},
                                      {"gems", r.gems}, {"multiplier", r.multiplier}, {"steps", r.steps}, {"hero", Vec(r.hero)}};
    };
    const Replay& recorded = player->Recorded();
    const Replay played = player->Played();
    nlohmann::ordered_json j;
    j["level"] = recorded.level;
    j["stage"] = recorded.stage;
    j["recorded"] = end(recorded);
    j["played"] = end(played);
    j["done"] = player->Done();
    j["failure"] = player->Failure();
    return j;
}

// Built like SoundsReport: null without a recorder, and an empty list when there is one but
// nothing was felt.
nlohmann::ordered_json HapticsReport() {
    RecordingHaptics* rec = Haptics::Recorder();
    if (!rec) return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& f : rec->Impacts()) list.push_back({{"t", f.time}, {"strength", StrengthName(f.strength)}});
    return list;
}

}  // namespace

// The three systems are adopted before the start level is looked at, so a run that names no level
// has them too.
std::string GameSetup::PrepareRun() {
    Engine& engine = Engine::Get();
    engine.AdoptSystem(std::make_unique<RunRecorder>(engine));
    engine.AdoptSystem(std::make_unique<ReplayPlayer>(engine));
    engine.AdoptSystem(std::make_unique<RunWatch>(engine));
    const EngineConfig& config = engine.Config();
    // A negative start level means none was chosen; the scene then starts as it is, and that
    // counts as success.
    if (config.startLevel < 0) return {};
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return "--level: the scene has no level manager";
    return lm->StartAt(config.startLevel, config.startStage);
}

namespace {
// The replay of --replay, between its check and its start.
std::optional<Replay> g_loaded;
}  // namespace

std::string GameSetup::LoadReplay(const std::string& file, const std::string& assetsDir) {
    // Cleared first, so that after a failed load PlayReplay finds nothing instead of an earlier
    // replay.
    g_loaded.reset();
    std::string text, why;
    // The size limit applies while reading, before any of the text is parsed.
    if (!ReadAtMost(file, Replay::MaxBytes, text, why)) return why;
    Replay replay;
    if (why = replay.Parse(text); !why.empty()) return why;
    // Needs the parsed fields, so it follows Parse. The replay is checked against this build's
    // version and the id of the stage set in assetsDir; only one that passes is kept.
    if (why = replay.CheckFor(UPDRAFT_VERSION, StageSet::Id(assetsDir)); !why.empty()) return why;
    g_loaded = std::move(replay);
    return {};
}

std::string GameSetup::PlayReplay(bool quitAtEnd) {
    if (!g_loaded) return "no replay was loaded";
    Replay replay = std::move(*g_loaded);
    // Moving out of an optional leaves it engaged, so without this reset a second call would pass
    // the check above with a moved-from replay.
    g_loaded.reset();
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return "the scene has no level manager";
    // The stage is looked up and its object's name compared before StartAt, so a replay that does
    // not fit these levels is turned down before this function starts any stage.
    const Level* object = lm->StageObjectOf(replay.level, replay.stage);
    if (!object || object->GetNode()->Name() != replay.object)
        return "level " + std::to_string(replay.level) + " has no stage " + std::to_string(replay.stage) + " on " + replay.object;
    // The stage has to be started before the player gets the replay; if StartAt refuses, Play is
    // not reached.
    if (const std::string why = lm->StartAt(replay.level, replay.stage); !why.empty()) return why;
    Engine& engine = Engine::Get();
    // Usually PrepareRun has adopted a player already. The next line dereferences Current(), so
    // adopting one must also make it current.
    if (!ReplayPlayer::Current()) engine.AdoptSystem(std::make_unique<ReplayPlayer>(engine));
    ReplayPlayer::Current()->Play(std::move(replay), quitAtEnd);
    return {};
}

// Passes the reason to the player, where ReplayFailure and the report's "failure" field pick it
// up; without a player it does nothing.
void GameSetup::RefuseReplay(const std::string& why) {
    if (ReplayPlayer* player = ReplayPlayer::Current()) player->Refuse(why);
}

// An empty string also stands for having no player at all.
std::string GameSetup::ReplayFailure() {
    const ReplayPlayer* player = ReplayPlayer::Current();
    return player ? player->Failure() : std::string();
}

// The recorder's last run comes first. Without one, the replay given to the player is written out
// again as recorded, and with neither the result is empty.
std::string GameSetup::LastReplay() {
    if (const RunRecorder* recorder = RunRecorder::Current())
        if (const std::optional<Replay> run = recorder->LastRun()) return run->Write();
    if (const ReplayPlayer* player = ReplayPlayer::Current(); player && player->Given()) return player->Recorded().Write();
    return {};
}

// Each field is a callback that looks its singleton up when called. No pointer to a game object is
// captured, so a field follows a replaced instance, and those that check for null give a fallback
// such as stage 0 or outcome "waiting".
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
        const UIProc* ui = UIProc::Instance();
        // Without a UI this is an empty list, not null, so the field is an array either way.
        return ui ? nlohmann::ordered_json(ui->VisibleWindowNames()) : nlohmann::ordered_json::array();
    });
    report.Add("hero", HeroReport);
    report.Add("sounds", SoundsReport);
    report.Add("haptics", HapticsReport);
    report.Add("replay", ReplayReport);
    // The best run's ghost, where it flies at the end; null while none does.
    report.Add("ghost", [] {
        // Left unset here and read only after Flying(at) has returned true; the null check on the
        // ghost comes first in the same condition.
        glm::vec3 at;
        const Ghost* ghost = Ghost::Instance();
        return ghost && ghost->Flying(at) ? nlohmann::ordered_json{{"pos", Vec(at)}} : nlohmann::ordered_json(nullptr);
    });
}
