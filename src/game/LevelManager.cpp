/*
 * Leads play along the row of stage objects, turning a level and a stage within it into an index
 * of m_levels. Stats holds the level and the index of its first stage, while m_SubLevelIndex
 * counts the stages from there; LoadLevel adds the two and ActivateLevel switches the objects.
 * NextSubLevel only moves the counters, so LoadLevel has to follow before the new stage shows.
 * Past the row's end the index becomes 2, a rule that several methods here repeat and must keep
 * alike.
 */
#include "game/LevelManager.h"

#include "data/Stats.h"
#include "game/Level.h"
#include "game/RunHud.h"
#include "game/RunScreens.h"
#include "game/Game.h"
#include "game/StageFinish.h"
#include "platform/app/Engine.h"
#include "platform/scene/DataError.h"
#include "platform/scene/TypeBuilder.h"

template <>
struct FieldCodec<SubLevels> {
    static void Read(SubLevels& v, const nlohmann::json& j, FieldReader& r) {
        detail::Expect(j.is_object() && j.contains("amount"), "{\"amount\": stages}", j);
        // Keys that begin with "//" pass as remarks in the data; other unknown keys are refused,
        // so a misspelt one does not go unnoticed.
        for (const auto& [key, value] : j.items())
            if (key != "amount" && key.rfind("//", 0) != 0) FieldReader::Fail("unknown key \"" + key + "\" of SubLevels");
        FieldCodec<int>::Read(v.amount, j["amount"], r);
        if (v.amount < 1) FieldReader::Fail("a level needs at least one stage, found " + std::to_string(v.amount));
    }
    static void Remap(SubLevels&, const RemapTable&) {}
};

LevelManager::LevelManager() { _instance = this; }

LevelManager::~LevelManager() {
    // Another manager may have become the instance since, and must stay it.
    if (_instance == this) _instance = nullptr;
}

void LevelManager::OnStart() {
    DisableAllLevels();
    // StartAt has to come before this to have an effect. Its choice is used once: cleared here, a
    // later start begins at stage 0.
    m_SubLevelIndex = m_startStage >= 0 ? m_startStage : 0;
    m_startStage = -1;
    LoadLevel();
}

int LevelManager::StageCount(int level) const {
    return (level - 1 >= 0 && level - 1 < static_cast<int>(m_subLevels.size())) ? m_subLevels[level - 1].amount : 3;
}

std::string LevelManager::StartAt(int level, int stage) {
    // StageCount copes with a level below 1, so it may run before the level is checked. Progress
    // is held only after both checks, so a refused start changes nothing.
    const int amount = StageCount(level);
    if (level < 1) return "--level " + std::to_string(level) + " is out of range: levels count from 1";
    if (stage < 0 || stage >= amount)
        return "--stage " + std::to_string(stage) + " is out of range: level " + std::to_string(level) + " has stages 0 to " +
               std::to_string(amount - 1);
    Stats::Instance().HoldProgress(level, FirstIndexOf(level));
    m_startStage = stage;
    return {};
}

// Walks through the earlier levels as play would. With 5 objects and 3 stages a level, level 2
// begins at 3; its last stage would be 5, so index turns to 2, and adding the 3 stages gives 5 for
// level 3. The result may thus lie past the row, and callers wrap it themselves.
int LevelManager::FirstIndexOf(int level) const {
    const int count = static_cast<int>(m_levels.size());
    int index = 0;
    for (int l = 1; l < level; ++l) {
        const int n = StageCount(l);
        for (int s = 0; s < n; ++s)
            if (index + s >= count) index = 2;
        index += n;
    }
    return index;
}

Level* LevelManager::StageObjectOf(int level, int stage) const {
    if (level < 1 || stage < 0 || stage >= StageCount(level)) return nullptr;
    int index = FirstIndexOf(level) + stage;
    if (index >= static_cast<int>(m_levels.size())) index = 2;  // as ActivateLevel goes on
    return index >= 0 && index < static_cast<int>(m_levels.size()) ? m_levels[index].Get() : nullptr;
}

void LevelManager::LoadLevel() {
    m_SubLevelsAmount = StageCount(Stats::Instance().level());
    if (Game* game = Game::Instance(); game && game->m_ui)
        if (RunHud* hud = game->m_ui->GameHud()) hud->ProgressReset(m_SubLevelsAmount, m_SubLevelIndex);
    m_levelIndex = Stats::Instance().levelIndex();
    ActivateLevel(Stats::Instance().levelIndex() + m_SubLevelIndex);
}

// In a level of 3 stages, the step from 2 to 3 ends the level: the first index moves on by 3, so
// the stage counter must be added before it is zeroed.
void LevelManager::NextSubLevel() {
    m_SubLevelIndex += 1;
    if (m_SubLevelIndex <= m_SubLevelsAmount - 1) return;
    Stats& stats = Stats::Instance();
    stats.levelIndex(stats.levelIndex() + m_SubLevelIndex);
    stats.level(stats.level() + 1);
    stats.gems(0);
    m_SubLevelIndex = 0;
}

Level* LevelManager::CurrentLevel() const {
    if (m_levelIndex < 0 || m_levelIndex >= static_cast<int>(m_levels.size())) return nullptr;
    return m_levels[m_levelIndex].Get();
}

Node* LevelManager::GetFinishPoint() const {
    Level* level = CurrentLevel();
    return level ? level->GetFinishPoint() : nullptr;
}

void LevelManager::SetFinishRing(bool subLevelLast) {
    if (Node* finish = GetFinishPoint())
        if (auto* state = finish->GetComponent<StageFinish>()) state->SetFinishRing(subLevelLast);
}

void LevelManager::DisableAllLevels() {
    for (auto& level : m_levels)
        if (level) level->EnableLevel(false);
}

void LevelManager::ActivateLevel(int levelIndex) {
    const int count = static_cast<int>(m_levels.size());
    // Turned off first, even when the same stage comes again, so that enabling it runs its
    // OnEnable anew. ReleaseContent also needs it inactive.
    if (m_prevLevelIndex >= 0 && m_prevLevelIndex < count && m_levels[m_prevLevelIndex])
        m_levels[m_prevLevelIndex]->EnableLevel(false);
    // Past the last stage object play goes on from the third one, not the first.
    if (levelIndex >= count) {
        Stats::Instance().levelIndex(2);
        levelIndex = 2;
    }
    if (levelIndex >= 0 && levelIndex < count && m_levels[levelIndex]) {
        try {
            m_levels[levelIndex]->EnableLevel(true);
        } catch (const DataError& e) {
            Engine::Get().StopOnDataError(e.what());
        }
    }
    // Only the stage in play holds its objects; a restart of the same stage keeps them.
    if (m_prevLevelIndex != levelIndex && m_prevLevelIndex >= 0 && m_prevLevelIndex < count && m_levels[m_prevLevelIndex])
        m_levels[m_prevLevelIndex]->ReleaseContent();
    // Both indexes are set before the calls below, which find the stage through m_levelIndex.
    m_prevLevelIndex = levelIndex;
    m_levelIndex = levelIndex;
    SetFinishRing(LastStage());
    if (Level* level = CurrentLevel()) level->ShowCrystals(LastStage());
}

// With 5 objects 3 leads to 4 and 4 to 2. With 3 objects the last would lead to itself, which
// counts as none.
int LevelManager::NextIndex(int levelIndex) const {
    const int count = static_cast<int>(m_levels.size());
    if (levelIndex < 0 || levelIndex >= count) return -1;
    const int next = levelIndex + 1 < count ? levelIndex + 1 : 2;
    return next < count && next != levelIndex ? next : -1;
}

void LevelManager::PrepareNext() { Hold(NextIndex(m_levelIndex)); }

void LevelManager::PrepareBack() {
    const int count = static_cast<int>(m_levels.size());
    int first = Stats::Instance().levelIndex();
    if (first >= count) first = 2;  // as ActivateLevel goes on
    if (first >= 0 && first != m_levelIndex) Hold(first);
}

void LevelManager::Hold(int index) {
    // One at a time: each holds a stage's ground and meshes.
    const int count = static_cast<int>(m_levels.size());
    if (index == m_prepared) {
        if (index >= 0 && index < count && m_levels[index]) m_levels[index]->Prepare();  // if let go since
        return;
    }
    // Dropped before the new one starts, so two are not held together. An index of -1 leaves
    // nothing prepared.
    if (m_prepared >= 0 && m_prepared < count && m_levels[m_prepared]) m_levels[m_prepared]->DropPrepared();
    m_prepared = index;
    if (index >= 0 && index < count && m_levels[index]) m_levels[index]->Prepare();
}

void LevelManager::RegisterType() {
    TypeRegistry::Instance()
        .Register<LevelManager>("LevelManager")
        .Field("m_startPoint", &LevelManager::m_startPoint)
        .Field("m_levels", &LevelManager::m_levels)
        .Field("m_subLevels", &LevelManager::m_subLevels)
        .Method("NextSubLevel", &LevelManager::NextSubLevel)
        .Method("ResetLevelProgress", &LevelManager::ResetLevelProgress);
}
