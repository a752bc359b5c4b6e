#pragma once

namespace com::tavrin::kvguard {

// Registers the kit's components, so its templates can name them. Safe to
// call more than once.
void register_protection_types();

}  // namespace com::tavrin::kvguard
