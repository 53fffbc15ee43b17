/*
 * Saves and restores the carried states of the current level. Both directions collect the
 * components with the same search, and each state is stored beside its node's path. Restore can
 * therefore tell a different stage by the count, then by each path, before it hands over the
 * words.
 */
#include "game/CarriedStates.h"

#include "game/CarriedState.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "platform/scene/Node.h"

namespace {

std::vector<CarriedState*> OfStage() {
    std::vector<CarriedState*> found;
    LevelManager* levels = LevelManager::Instance();
    // Without a level manager or a level the list stays empty, which fits a replay with no states.
    if (Level* level = levels ? levels->CurrentLevel() : nullptr) level->GetNode()->GetComponentsInChildren<CarriedState>(found);
    return found;
}

// CarriedState knows no node, so the path comes through Component, which each implementer must
// also be.
std::string PathOf(CarriedState* s) { return dynamic_cast<Component*>(s)->GetNode()->Path(); }

}  // namespace

std::vector<Replay::Carried> CarriedStates::Save() {
    std::vector<Replay::Carried> states;
    for (CarriedState* s : OfStage()) states.push_back({PathOf(s), s->SaveCarried()});
    return states;
}

std::string CarriedStates::Restore(const std::vector<Replay::Carried>& states) {
    const std::vector<CarriedState*> here = OfStage();
    if (here.size() != states.size())
        return "the stage has " + std::to_string(here.size()) + " moving objects, the replay " + std::to_string(states.size());
    for (size_t i = 0; i < here.size(); ++i) {
        if (PathOf(here[i]) != states[i].path) return "the stage has no " + states[i].path + " where the replay has it";
        if (!here[i]->RestoreCarried(states[i].words)) return "the state of " + states[i].path + " does not read";
    }
    return {};
}
