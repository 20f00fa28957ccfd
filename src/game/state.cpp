/*
 * Defines the variables of the GAME_STATE list with their start values.
 */
#include "game/state.h"

#define DEFINE_STATE_VARIABLE(type, name, start) type name = start;
GAME_STATE(DEFINE_STATE_VARIABLE)
#undef DEFINE_STATE_VARIABLE
