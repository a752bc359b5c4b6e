/*
 * Accepts a milestone name and does nothing with it.
 */
#include "game/utilitie.h"

void Utilitie::FireLog(const std::string&) {}
