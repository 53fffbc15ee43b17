/*
 * Starts the program with the game's hooks and returns App::Run's result.
 */
#include "platform/app/App.h"
#include "GameSetup.h"

int main(int argc, char** argv) { return App::Run(argc, argv, GameSetup::Hooks()); }
