#pragma once

namespace engine {

// Registers the database component (once a process).
void register_data_types();

}  // namespace engine
