#pragma once
#include <cstdint>
#include <string>

#include "collections/serializable_dictionary.h"

namespace com::tavrin::kelvos {

// A closed dictionary type, so the engine has a concrete type to store.
class TestDictionary : public SerializableDictionary<std::string, int32_t> {
public:
    TestDictionary() = default;
};

}  // namespace com::tavrin::kelvos
