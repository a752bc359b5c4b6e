#pragma once

// Registers the component types of the services (once a process).
void register_services_types();
