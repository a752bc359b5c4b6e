/*
 * Stores key and value pairs in parallel arrays, with chained hash buckets threaded through them
 * as indexes, and reads them back by key or grouped by distinct key. Insert appends at slot count
 * and makes the new entry the head of its bucket's chain, so links run from higher to lower
 * indexes; the searches and the grouping rely on that. Views and enumerators hold a plain pointer
 * to the lookup, which must outlive them, and value enumeration compares version numbers to notice
 * changes. After loading, on_after_deserialize must run before any search, because it rebuilds the
 * hashes and chains.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collections/collection_errors.h"
#include "collections/enumerator_iterator.h"
#include "collections/equality_comparer.h"
#include "collections/hash_helpers.h"
#include "collections/sr.h"
#include "engine/reflect/class_binder.h"  // the field codecs

namespace com::tavrin::kelvos {

// A key to any number of values, kept in plain parallel arrays the engine
// can store. It only grows: values are appended, and a key's values come
// back in the order they were added. Each chain runs from the newest entry
// down, so the newest value of a key is found first.
template <class TKey, class TElement>
class SerializableLookup {
public:
    class LookupCollection;
    class Grouping;
    class GroupingEnumerator;

    SerializableLookup() : SerializableLookup(0) {}
    explicit SerializableLookup(int32_t initialCapacity) { Initialize(initialCapacity, false); }
    virtual ~SerializableLookup() = default;
    SerializableLookup(const SerializableLookup&) = default;
    SerializableLookup& operator=(const SerializableLookup&) = default;

    // The engine's field visitor: the persisted form, in this order.
    template <class S>
    static void fields(engine::RecordBinder<S>& b) {
        using Self = SerializableLookup;
        // The version is not among the stored fields. The five arrays must come back with one
        // common length, which on_after_deserialize checks.
        b.template field<std::vector<int32_t>>("buckets", &Self::buckets, engine::hidden_field)
            .template field<int32_t>("count", &Self::count, engine::hidden_field)
            .template field<std::vector<int32_t>>("entriesHashCode", &Self::entriesHashCode, engine::hidden_field)
            .template field<std::vector<int32_t>>("entriesNext", &Self::entriesNext, engine::hidden_field)
            .template field<std::vector<TKey>>("entriesKey", &Self::entriesKey, engine::hidden_field)
            .template field<std::vector<TElement>>("entriesValue", &Self::entriesValue, engine::hidden_field);
    }
    // Checks what was read and rebuilds the chains with this lookup's comparer.
    void on_after_deserialize();

    // Asked for on each operation, so a derived class can supply its own. Its answers must not
    // change while entries exist, because entriesHashCode keeps the hashes it gave at insertion.
    virtual const EqualityComparer<TKey>& Comparer() const { return EqualityComparer<TKey>::Default(); }

    void Add(const TKey& key, const TElement& value) { Insert(Comparer(), key, value); }
    // The key's values, oldest first, as they are now; empty for an absent key.
    LookupCollection Item(const TKey& key) const { return LookupCollection(this, key); }
    bool Contains(const TKey& key) const { return FindEntry(key) >= 0; }
    // The newest value of the key.
    bool TryGetValue(const TKey& key, TElement& value) const;
    // The number of values, not of keys.
    int32_t Count() const { return count; }
    void Clear();
    GroupingEnumerator GetEnumerator() const { return GroupingEnumerator(this); }
    void TrimExcess();

    using iterator = EnumeratorIterator<GroupingEnumerator>;
    iterator begin() const;
    iterator end() const { return iterator(); }

protected:
    // Tag that selects the constructor taking the capacity exactly as given, without passing it
    // through GetPrime.
    struct ForceSize {};
    SerializableLookup(int32_t staticCapacity, ForceSize) { Initialize(staticCapacity, true); }

private:
    // Clears the sign bit so that the remainder in a bucket computation is never negative: a hash
    // code of -1 becomes 2147483647.
    static constexpr int32_t kHashMask = 0x7FFFFFFF;

    int32_t Hash(const EqualityComparer<TKey>& comparer, const TKey& key) const { return comparer.GetHashCode(key) & kHashMask; }
    int32_t FindEntry(const TKey& key) const;
    // Every entry of the key, newest first.
    std::vector<int32_t> FindEntries(const TKey& key) const;
    // Whether no older entry than `index` has its key.
    bool IsFirstOfKey(int32_t index) const;
    void Initialize(int32_t capacity, bool forceSize);
    void Insert(const EqualityComparer<TKey>& comparer, const TKey& key, const TElement& value);
    void Resize();
    // Adds in unsigned arithmetic because signed overflow is undefined; after 2147483647 the
    // version wraps to the lowest negative value. Views test only for equality, so the sign does
    // not matter.
    void BumpVersion() { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }

    // Index of the newest entry in each bucket, or -1 for an empty bucket. Its length is also the
    // capacity of the entry arrays.
    std::vector<int32_t> buckets;
    // Slots 0 to count - 1 are in use, and count is the next slot to fill.
    int32_t count = 0;
    // Masked hashes, compared before the keys so that Equals runs only when the hashes match, and
    // reused by Resize.
    std::vector<int32_t> entriesHashCode;
    // The next older entry in the same bucket, or -1 at the end of the chain.
    std::vector<int32_t> entriesNext;
    std::vector<TKey> entriesKey;
    std::vector<TElement> entriesValue;
    int32_t version = 0;
};

// The values of one key, fixed when the view is made; reading them after
// the lookup changed fails.
template <class TKey, class TElement>
class SerializableLookup<TKey, TElement>::LookupCollection {
public:
    LookupCollection(const SerializableLookup* lookup, const TKey& key)
        : lookup(lookup), version(lookup->version), indexes(lookup->FindEntries(key)) {
        // FindEntries delivers the newest first; reversing restores the order of addition, for
        // example 7, 4, 1 becomes 1, 4, 7.
        std::reverse(indexes.begin(), indexes.end());
    }

    class Enumerator {
    public:
        // Copies the indexes instead of referring to the collection, so the enumerator stays
        // usable when the collection was a temporary, as in Grouping::GetEnumerator.
        explicit Enumerator(const LookupCollection& c) : lookup(c.lookup), version(c.version), indexes(c.indexes) {}
        bool MoveNext() {
            // The end is tested before the version, so an exhausted enumerator keeps returning
            // false even if the lookup has changed since.
            if (at >= indexes.size()) return false;
            if (lookup->version != version) throw InvalidOperationException(SR::InvalidOperation_EnumFailedVersion);
            current = lookup->entriesValue[indexes[at++]];
            return true;
        }
        const TElement& Current() const { return current; }
        void Reset() { throw NotSupportedException(); }
        void Dispose() {}

    private:
        const SerializableLookup* lookup;
        int32_t version;
        std::vector<int32_t> indexes;
        size_t at = 0;
        TElement current{};
    };

    int32_t Count() const { return static_cast<int32_t>(indexes.size()); }
    bool IsReadOnly() const { return true; }
    void Add(const TElement&) { throw NotSupportedException(); }
    void Clear() { throw NotSupportedException(); }
    bool Remove(const TElement&) { throw NotSupportedException(); }
    bool Contains(const TElement& item) const {
        for (auto e = GetEnumerator(); e.MoveNext();)
            if (e.Current() == item) return true;
        return false;
    }
    // Every write is checked against the array: a position outside it fails
    // there, the values written before it stay.
    void CopyTo(std::vector<TElement>* array, int32_t arrayIndex) const {
        if (lookup->version != version) throw InvalidOperationException(SR::InvalidOperation_EnumFailedVersion);
        if (!array) throw ArgumentNullException("array");
        for (size_t k = 0; k < indexes.size(); ++k) {
            // Computed in 64 bits so that a large arrayIndex cannot overflow. With three values,
            // arrayIndex 2 and an array of 4, positions 2 and 3 are written and position 4 throws.
            // A key without values writes nothing, whatever the arrayIndex.
            int64_t position = int64_t{arrayIndex} + static_cast<int64_t>(k);
            if (position < 0 || position >= static_cast<int64_t>(array->size())) throw IndexOutOfRangeException();
            (*array)[static_cast<size_t>(position)] = lookup->entriesValue[indexes[k]];
        }
    }
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    using iterator = EnumeratorIterator<Enumerator>;
    iterator begin() const { return iterator(GetEnumerator()); }
    iterator end() const { return iterator(); }

private:
    const SerializableLookup* lookup;
    int32_t version;
    std::vector<int32_t> indexes;
};

// One distinct key; enumerating it reads the key's values when it starts.
template <class TKey, class TElement>
class SerializableLookup<TKey, TElement>::Grouping {
public:
    Grouping(const SerializableLookup* lookup, TKey key) : lookup(lookup), key_(std::move(key)) {}
    const TKey& Key() const { return key_; }
    // Searches the lookup again on each call, so values added to the key after this grouping was
    // made are included.
    typename LookupCollection::Enumerator GetEnumerator() const { return lookup->Item(key_).GetEnumerator(); }
    LookupCollection Values() const { return lookup->Item(key_); }

private:
    const SerializableLookup* lookup;
    TKey key_;
};

// The distinct keys in the order of their first value, produced one by one.
template <class TKey, class TElement>
class SerializableLookup<TKey, TElement>::GroupingEnumerator {
public:
    explicit GroupingEnumerator(const SerializableLookup* lookup) : lookup(lookup) {}
    bool MoveNext() {
        // Steps over entries, not keys, and skips each one whose key already appeared. For keys a,
        // b, a it stops at slots 0 and 1 and passes over slot 2.
        while (index < lookup->count) {
            int32_t at = index++;
            if (lookup->IsFirstOfKey(at)) {
                current.emplace(lookup, lookup->entriesKey[at]);
                return true;
            }
        }
        current.reset();
        return false;
    }
    // Valid only after MoveNext returned true; before the first call and after the end there is no
    // grouping to refer to.
    const Grouping& Current() const { return *current; }
    void Reset() { throw NotSupportedException(); }
    void Dispose() {}

private:
    const SerializableLookup* lookup;
    int32_t index = 0;
    // Optional because a Grouping cannot exist without a lookup and a key.
    std::optional<Grouping> current;
};

// ---- the lookup's operations ----

template <class TKey, class TElement>
typename SerializableLookup<TKey, TElement>::iterator SerializableLookup<TKey, TElement>::begin() const {
    return iterator(GetEnumerator());
}

// Gives the five arrays one length, which the rest of the code takes for granted. A forced
// capacity of 0 leaves them empty; the searches then return early and Insert calls this again
// before it computes a bucket.
template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::Initialize(int32_t capacity, bool forceSize) {
    int32_t size = forceSize ? capacity : HashHelpers::GetPrime(capacity);
    buckets.assign(size, -1);
    entriesHashCode.assign(size, 0);
    entriesNext.assign(size, -1);
    entriesKey.assign(size, TKey{});
    entriesValue.assign(size, TElement{});
}

template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::Insert(const EqualityComparer<TKey>& comparer, const TKey& key,
                                                const TElement& value) {
    // Checked before anything is changed, so a rejected key leaves the lookup as it was.
    if (is_missing(key)) throw ArgumentNullException("key");
    if (buckets.empty()) Initialize(0, false);
    int32_t h = Hash(comparer, key);
    // Grows only when every slot is taken. This must come before the bucket is computed, since the
    // bucket depends on the array length.
    if (count == static_cast<int32_t>(buckets.size())) Resize();
    int32_t slot = count++;
    entriesHashCode[slot] = h;
    entriesKey[slot] = key;
    entriesValue[slot] = value;
    int32_t bucket = h % static_cast<int32_t>(buckets.size());
    // The old head is linked behind the new entry before it is replaced; the other order would
    // lose the rest of the chain. If bucket 3 starts at entry 4 and slot 7 is added,
    // entriesNext[7] becomes 4 and buckets[3] becomes 7.
    entriesNext[slot] = buckets[bucket];
    buckets[bucket] = slot;
    BumpVersion();
}

template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::Resize() {
    int32_t newSize = HashHelpers::ExpandPrime(count);
    std::vector<int32_t> newBuckets(newSize, -1);
    std::vector<int32_t> newHash(newSize, 0);
    std::vector<int32_t> newNext(newSize, -1);
    std::vector<TKey> newKeys(newSize);
    std::vector<TElement> newValues(newSize);
    std::copy_n(entriesHashCode.begin(), count, newHash.begin());
    std::copy_n(entriesKey.begin(), count, newKeys.begin());
    std::copy_n(entriesValue.begin(), count, newValues.begin());
    // Entries keep their slots, but their buckets change with the size: hash 10 is in bucket 3 of
    // 7 and bucket 10 of 11. Relinking in ascending order keeps the newest entry at the head of
    // each chain.
    for (int32_t i = 0; i < count; ++i) {
        int32_t bucket = newHash[i] % newSize;
        newNext[i] = newBuckets[bucket];
        newBuckets[bucket] = i;
    }
    buckets = std::move(newBuckets);
    entriesHashCode = std::move(newHash);
    entriesNext = std::move(newNext);
    entriesKey = std::move(newKeys);
    entriesValue = std::move(newValues);
}

template <class TKey, class TElement>
int32_t SerializableLookup<TKey, TElement>::FindEntry(const TKey& key) const {
    if (is_missing(key)) throw ArgumentNullException("key");
    // Without buckets the remainder below would divide by zero.
    if (buckets.empty()) return -1;
    const auto& comparer = Comparer();
    int32_t h = Hash(comparer, key);
    for (int32_t i = buckets[h % static_cast<int32_t>(buckets.size())]; i >= 0; i = entriesNext[i])
        if (entriesHashCode[i] == h && comparer.Equals(entriesKey[i], key)) return i;
    return -1;
}

// Walks the whole chain rather than stopping at a match, because a key has one entry for each of
// its values and other keys can lie between them.
template <class TKey, class TElement>
std::vector<int32_t> SerializableLookup<TKey, TElement>::FindEntries(const TKey& key) const {
    if (is_missing(key)) throw ArgumentNullException("key");
    std::vector<int32_t> found;
    if (buckets.empty()) return found;
    const auto& comparer = Comparer();
    int32_t h = Hash(comparer, key);
    for (int32_t i = buckets[h % static_cast<int32_t>(buckets.size())]; i >= 0; i = entriesNext[i])
        if (entriesHashCode[i] == h && comparer.Equals(entriesKey[i], key)) found.push_back(i);
    return found;
}

template <class TKey, class TElement>
bool SerializableLookup<TKey, TElement>::IsFirstOfKey(int32_t index) const {
    const auto& comparer = Comparer();
    // Equal keys share a bucket and links lead only to older entries, so following the chain from
    // here meets every earlier entry of the key.
    for (int32_t j = entriesNext[index]; j >= 0; j = entriesNext[j])
        if (entriesHashCode[j] == entriesHashCode[index] && comparer.Equals(entriesKey[j], entriesKey[index])) return false;
    return true;
}

template <class TKey, class TElement>
bool SerializableLookup<TKey, TElement>::TryGetValue(const TKey& key, TElement& value) const {
    int32_t i = FindEntry(key);
    // For an absent key the caller's variable is overwritten with a default value.
    value = i >= 0 ? entriesValue[i] : TElement{};
    return i >= 0;
}

template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::Clear() {
    if (count <= 0) return;
    std::fill(buckets.begin(), buckets.end(), -1);
    std::fill_n(entriesHashCode.begin(), count, 0);
    // These zeros are not chain ends, but no bucket leads to them any more, and Insert sets the
    // link of a slot before making it reachable.
    std::fill_n(entriesNext.begin(), count, 0);
    std::fill_n(entriesKey.begin(), count, TKey{});
    std::fill_n(entriesValue.begin(), count, TElement{});
    count = 0;
    BumpVersion();
}

// Rebuilds the entries into arrays of exactly count slots, placing the values of a key next to
// each other. Entries a1, b1, a2 become a1, a2, b1: the order of the keys and the order within
// each key stay, the slots do not. The next Add has to resize.
template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::TrimExcess() {
    SerializableLookup trimmed(count, ForceSize{});
    // The comparer of this object is passed on because trimmed is a plain SerializableLookup and
    // would not use a derived class's override.
    const auto& comparer = Comparer();
    for (auto groups = GetEnumerator(); groups.MoveNext();)
        for (auto values = groups.Current().GetEnumerator(); values.MoveNext();)
            trimmed.Insert(comparer, groups.Current().Key(), values.Current());
    buckets = std::move(trimmed.buckets);
    count = trimmed.count;
    entriesHashCode = std::move(trimmed.entriesHashCode);
    entriesKey = std::move(trimmed.entriesKey);
    entriesNext = std::move(trimmed.entriesNext);
    entriesValue = std::move(trimmed.entriesValue);
}

template <class TKey, class TElement>
void SerializableLookup<TKey, TElement>::on_after_deserialize() {
    auto fail = [](const std::string& what) { throw engine::SerializationError("lookup: " + what); };
    const size_t capacity = buckets.size();
    // These length and count checks must precede the loop, which indexes the arrays without
    // further tests. They also make a capacity of 0 imply a count of 0, so the remainder never
    // divides by zero.
    if (entriesHashCode.size() != capacity || entriesNext.size() != capacity || entriesKey.size() != capacity ||
        entriesValue.size() != capacity)
        fail("the entry arrays and the buckets differ in length");
    if (count < 0 || static_cast<size_t>(count) > capacity) fail("count is out of range");
    const auto& comparer = Comparer();
    std::fill(buckets.begin(), buckets.end(), -1);
    std::fill(entriesNext.begin(), entriesNext.end(), -1);
    for (int32_t i = 0; i < count; ++i) {
        if (is_missing(entriesKey[i])) fail("an entry has no key");
        // The stored hash is replaced, so the chains fit the current comparer even if it hashes
        // differently from the one used when saving.
        entriesHashCode[i] = Hash(comparer, entriesKey[i]);
        int32_t bucket = entriesHashCode[i] % static_cast<int32_t>(capacity);
        entriesNext[i] = buckets[bucket];
        buckets[bucket] = i;
    }
    BumpVersion();
}

}  // namespace com::tavrin::kelvos
