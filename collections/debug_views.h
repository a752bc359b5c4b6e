/*
 * Turns a map, or its key or value view, into a plain vector for display: the constructor rejects
 * a null pointer, and Items sizes a vector to the current count and lets CopyTo fill it from index
 * 0. The adapters keep a bare pointer, so the map or view has to outlive them.
 */
#pragma once
#include <vector>

#include "collections/collection_errors.h"
#include "collections/serializable_dictionary.h"

namespace com::tavrin::kelvos {

// Read-only adapters that inspection tools show in place of a map or one of
// its views: a fresh array of the items, in the map's order.
template <class K, class V>
class IDictionaryDebugView {
public:
    explicit IDictionaryDebugView(const SerializableDictionary<K, V>* dictionary) : _dict(dictionary) {
        if (!dictionary) throw ArgumentNullException("dictionary");
    }
    std::vector<KeyValuePair<K, V>> Items() const {
        // CopyTo overwrites elements and doesn't grow the vector, so it needs Count() elements
        // beforehand; with reserved room alone it would throw for a non-empty map.
        std::vector<KeyValuePair<K, V>> items(_dict->Count());
        _dict->CopyTo(&items, 0);
        return items;
    }

private:
    const SerializableDictionary<K, V>* _dict;
};

template <class TKey, class TValue>
class DictionaryKeyCollectionDebugView {
public:
    using Collection = typename SerializableDictionary<TKey, TValue>::KeyCollection;
    explicit DictionaryKeyCollectionDebugView(const Collection* collection) : _collection(collection) {
        if (!collection) throw ArgumentNullException("collection");
    }
    // Reads the live view, so a call after the map has changed returns the new keys.
    std::vector<TKey> Items() const {
        std::vector<TKey> items(_collection->Count());
        _collection->CopyTo(&items, 0);
        return items;
    }

private:
    const Collection* _collection;
};

template <class TKey, class TValue>
class DictionaryValueCollectionDebugView {
public:
    using Collection = typename SerializableDictionary<TKey, TValue>::ValueCollection;
    explicit DictionaryValueCollectionDebugView(const Collection* collection) : _collection(collection) {
        if (!collection) throw ArgumentNullException("collection");
    }
    std::vector<TValue> Items() const {
        std::vector<TValue> items(_collection->Count());
        _collection->CopyTo(&items, 0);
        return items;
    }

private:
    const Collection* _collection;
};

}  // namespace com::tavrin::kelvos
