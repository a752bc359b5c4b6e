/*
 * Does all its work at start, where wireTurtle sets up the turtle.
 */
#include "room/gimmicks/w_e_tv_stand_open.h"

#include "room/gimmicks/gimmick_steps.h"

void w_e_tv_stand_open::start() { gimmick_steps::wireTurtle(*this); }
