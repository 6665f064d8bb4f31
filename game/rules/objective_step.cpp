/*
 * Defines the per-player objective step, which does nothing here for any player.
 */
#include "game/rules/objective_step.h"

void RunObjectiveStep(Player*) {}
