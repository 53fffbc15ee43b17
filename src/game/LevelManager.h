#pragma once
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
    LevelManager(const LevelManager& other);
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
    void NextSubLevel();
    void ResetLevelProgress() { m_SubLevelIndex = 0; }
    bool CanCountie() const { return m_SubLevelIndex != 0; }
    Node* GetStartPoint() const { return m_startPoint.Get(); }
    Node* GetFinishPoint() const;
    Level* CurrentLevel() const;
    void SetFinishRing(bool subLevelLast);
    void DisableAllLevels();
    void ActivateLevel(int levelIndex);

    void OnStart() override;
    static void RegisterType();

private:
    static inline LevelManager* _instance = nullptr;
};
