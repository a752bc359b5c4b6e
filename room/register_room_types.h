#pragma once

// Registers every component type of the room (once a process).
void register_room_types();
