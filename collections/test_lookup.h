#pragma once
#include <cstdint>
#include <string>

#include "collections/serializable_lookup.h"

namespace com::tavrin::kelvos {

// A closed lookup type, so the engine has a concrete type to store.
class TestLookup : public SerializableLookup<std::string, int32_t> {
public:
    TestLookup() = default;
};

}  // namespace com::tavrin::kelvos
