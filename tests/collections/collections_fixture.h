#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "collections/serializable_dictionary.h"
#include "collections/serializable_lookup.h"
#include "engine/reflect/class_binder.h"  // the field codecs

namespace collections_test {

using namespace com::tavrin::kelvos;

// Keys that compare and hash without regard to case.
class CaseInsensitive : public EqualityComparer<std::string> {
public:
    static std::string lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }
    bool Equals(const std::string& a, const std::string& b) const override { return lower(a) == lower(b); }
    int32_t GetHashCode(const std::string& v) const override { return default_hash(lower(v)); }
};

// Every key in one bucket: chains are long and their order shows.
class OneBucket : public EqualityComparer<int> {
public:
    int32_t GetHashCode(const int&) const override { return 0; }
};

class CaseInsensitiveDictionary : public SerializableDictionary<std::string, int> {
public:
    const EqualityComparer<std::string>& Comparer() const override {
        static const CaseInsensitive comparer;
        return comparer;
    }
};

class CollidingDictionary : public SerializableDictionary<int, int> {
public:
    const EqualityComparer<int>& Comparer() const override {
        static const OneBucket comparer;
        return comparer;
    }
};

template <class Map>
std::vector<typename Map::Pair> pairs_of(const Map& map) {
    std::vector<typename Map::Pair> out;
    for (const auto& p : map) out.push_back(p);
    return out;
}

// The persisted bucket count, as the engine stores it.
template <class Map>
size_t capacity_of(const Map& map) {
    return engine::record_to_json(map).at("buckets").size();
}

}  // namespace collections_test
