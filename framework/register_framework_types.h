#pragma once

// Registers the framework's component types (once a process).
void register_framework_types();
