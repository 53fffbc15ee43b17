#pragma once
#include <string>
#include <vector>

#include "game/SubLevels.h"
#include "platform/scene/Component.h"

class Level;
class Node;

// Which stage object is active, how many stages the current level has,
// whether the current stage is the level's last, and how the persistent
// level counters advance.
class LevelManager : public Component {
public:
    LevelManager();
    // Copied field by field (TypeRegistry::CopyFields): made anew, the copy becomes the instance.
    LevelManager(const LevelManager&) = delete;
    ~LevelManager() override;

    static LevelManager* Instance() { return _instance; }

    Ref<Node> m_startPoint;
    std::vector<Ref<Level>> m_levels;
    std::vector<SubLevels> m_subLevels;
    int m_prevLevelIndex = 0;
    int m_levelIndex = 0;
    int m_SubLevelIndex = 0;
    int m_SubLevelsAmount = 3;

    int SubLevelInd() const { return m_SubLevelIndex; }

    void LoadLevel();
    // Stages of a level (1-based): the table's entry, else 3.
    int StageCount(int level) const;
    // Starts the first run at this stage of this level, with the level held in
    // memory so the saved progress stays (the command line's --level and
    // --stage). Empty, or what is out of range.
    std::string StartAt(int level, int stage);
    // The stage row index of the level's first stage, reached as playing up to
    // it would (past the row's end play goes on from its third object).
    int FirstIndexOf(int level) const;
    // The stage object that stage S of level N is played on, as StartAt and
    // LoadLevel reach it; null when there is none.
    Level* StageObjectOf(int level, int stage) const;
    void NextSubLevel();
    void ResetLevelProgress() { m_SubLevelIndex = 0; }
    bool CanCountie() const { return m_SubLevelIndex != 0; }
    // The current stage is its level's last: it ends in the landing, and the
    // level pays its crystals.
    bool LastStage() const { return m_SubLevelIndex == m_SubLevelsAmount - 1; }
    Node* GetStartPoint() const { return m_startPoint.Get(); }
    Node* GetFinishPoint() const;
    Level* CurrentLevel() const;
    void SetFinishRing(bool subLevelLast);
    void DisableAllLevels();
    void ActivateLevel(int levelIndex);
    // The stage object that comes after this one in play, as NextSubLevel
    // and ActivateLevel reach it; -1 when there is none.
    int NextIndex(int levelIndex) const;
    // One stage object is held prepared (its meshes and ground made beside
    // the frames) from the moment play may leave for it: the next one once
    // the stage is finished, while its window shows; after a crash from a
    // level's second stage on, the level's first, where the player may go
    // back. Held no earlier, it adds nothing to what play holds before the
    // switch, when the two stages stand side by side anyway.
    void PrepareNext();
    void PrepareBack();
    int PreparedIndex() const { return m_prepared; }

    void OnStart() override;
    static void RegisterType();

private:
    int m_startStage = -1;  // the stage the first run starts at, when chosen
    void Hold(int index);
    int m_prepared = -1;
    static inline LevelManager* _instance = nullptr;
};
