#include "world/GameAI.h"

EGameAI g_GameAI;

void EGameAI::Load() {
    // TODO: read the scripts in "scripts\ai".
}

void EGameAI::SelectLevel() {
    // TODO: choose the level record of the world that starts.
}

void EGameAI::PrepareActions() {
    // TODO: get the actions of the level record ready to run.
}

void EGameAI::ResetVariables() {
    // TODO: forget the variables of the world that ends.
}

void EGameAI::Update() {
    // TODO: evaluate the actions of the level record.
}

bool EGameAI::IsVariableSet(const char *) const {
    // TODO: look the variable up.
    return false;
}
