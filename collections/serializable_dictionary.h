/*
 * Maps keys to values through chains of array indexes instead of pointers, so one index names the
 * same entry in each of the parallel arrays. A lookup masks the hash, picks a bucket by remainder
 * and follows the next-indexes; insertion and removal edit those same chains. Enumerators and the
 * key and value views hold a pointer to the map and read its arrays live, so they must not outlive
 * it. A version number, copied into an enumerator when it is made, links them to later changes.
 * After loading, the stored arrays have to pass through the validation step, which rebuilds the
 * buckets before lookups can rely on them.
 */
#pragma once
#include <algorithm>
#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "collections/collection_errors.h"
#include "collections/enumerator_iterator.h"
#include "collections/equality_comparer.h"
#include "collections/hash_helpers.h"
#include "collections/sr.h"
#include "collections/untyped_array.h"
#include "engine/reflect/class_binder.h"  // the field codecs

namespace com::tavrin::kelvos {

template <class TKey, class TValue>
struct KeyValuePair {
    TKey Key{};
    TValue Value{};
    bool operator==(const KeyValuePair&) const = default;
};

// A pair as an enumerator shows it: the key and value in the map, not copies.
template <class TKey, class TValue>
struct KeyValuePairView {
    // These references point into the map's arrays, so a view must not be kept across an insertion
    // that grows them. Convert it to a KeyValuePair to keep the data.
    const TKey& Key;
    const TValue& Value;
    operator KeyValuePair<TKey, TValue>() const { return {Key, Value}; }
    // Compares through the references, so testing a view against a pair copies neither key nor
    // value.
    bool operator==(const KeyValuePair<TKey, TValue>& other) const { return Key == other.Key && Value == other.Value; }
};

// A chained hash map whose whole state lies in plain parallel arrays, so
// that the engine stores it with a scene or an asset. Bucket counts are
// primes; removed entries go to a free list and are reused last-freed first;
// enumerators fail once the map has changed under them.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Pair = KeyValuePair<TKey, TValue>;
    using PairView = KeyValuePairView<TKey, TValue>;
    class Enumerator;
    class KeyCollection;
    class ValueCollection;

    // The constructors run only Initialize, which never calls Comparer(); a virtual call here
    // would not yet reach a subclass's override.
    SerializableDictionary() : SerializableDictionary(0) {}
    explicit SerializableDictionary(int32_t initialCapacity) { Initialize(initialCapacity, false); }
    // The lock object is owned through a raw atomic pointer, so it is freed by hand; deleting null
    // is harmless when SyncRoot was never called.
    virtual ~SerializableDictionary() { delete _syncRoot.load(); }

    // Copies carry the stored state; views, enumerators and the lock object
    // stay with the map they were made for.
    SerializableDictionary(const SerializableDictionary& other) { CopyState(other); }
    // Self-assignment leaves the version alone, so running enumerators go on; any other assignment
    // makes them fail at their next step. With the copy operations declared there are no implicit
    // moves, so assigning from a temporary map also copies the arrays.
    SerializableDictionary& operator=(const SerializableDictionary& other) {
        if (this != &other) CopyState(other);
        return *this;
    }

    // The engine's field visitor: the persisted form, in this order.
    template <class S>
    static void fields(engine::RecordBinder<S>& b) {
        using Self = SerializableDictionary;
        // The version, the cached views and the lock object are left out: they concern the running
        // object, not its stored contents.
        b.template field<std::vector<int32_t>>("buckets", &Self::buckets, engine::hidden_field)
            .template field<int32_t>("count", &Self::count, engine::hidden_field)
            .template field<std::vector<int32_t>>("entriesHashCode", &Self::entriesHashCode, engine::hidden_field)
            .template field<std::vector<int32_t>>("entriesNext", &Self::entriesNext, engine::hidden_field)
            .template field<std::vector<TKey>>("entriesKey", &Self::entriesKey, engine::hidden_field)
            .template field<std::vector<TValue>>("entriesValue", &Self::entriesValue, engine::hidden_field)
            .template field<int32_t>("freeCount", &Self::freeCount, engine::hidden_field)
            .template field<int32_t>("freeList", &Self::freeList, engine::hidden_field);
    }
    // Checks what was read and rebuilds the chains with this map's comparer
    // (stored hashes may come from another process).
    void on_after_deserialize();

    // An override must give equal keys equal hashes, since Equals is asked only after the hashes
    // match. Its answers must also stay stable while entries exist, because their hashes are kept
    // and not recomputed by lookups.
    virtual const EqualityComparer<TKey>& Comparer() const { return EqualityComparer<TKey>::Default(); }

    // The returned reference points into entriesValue, so an insertion that grows the arrays
    // invalidates it, and removing the key resets the value it refers to.
    const TValue& Item(const TKey& key) const {
        int32_t i = FindEntry(key);
        if (i < 0) throw KeyNotFoundException();
        return entriesValue[i];
    }
    // Adds the key or replaces the value of an existing one, where Add throws on a duplicate.
    void Item(const TKey& key, const TValue& value) { Insert(Comparer(), key, value, false); }
    void Add(const TKey& key, const TValue& value) { Insert(Comparer(), key, value, true); }
    bool ContainsKey(const TKey& key) const { return FindEntry(key) >= 0; }
    bool TryGetValue(const TKey& key, TValue& value) const;
    bool Remove(const TKey& key);
    bool ContainsValue(const TValue& value) const;
    // `count` is the number of slots ever handed out, including freed ones. With count 5 and
    // freeCount 2 the map holds 3 entries.
    int32_t Count() const { return count - freeCount; }
    void Clear();
    KeyCollection& Keys() const;
    ValueCollection& Values() const;
    Enumerator GetEnumerator() const { return Enumerator(this, Enumerator::KeyValuePair); }
    void TrimExcess();

    // The map as a collection of pairs.
    bool IsReadOnly() const { return false; }
    void Add(const Pair& pair) { Add(pair.Key, pair.Value); }
    bool Contains(const Pair& pair) const;
    bool Remove(const Pair& pair);
    void CopyTo(std::vector<Pair>* array, int32_t index) const;

    // Untyped access: keys and values of any type.
    std::any UntypedItem(const std::any& key) const;
    void UntypedItem(const std::any& key, const std::any& value);
    void UntypedAdd(const std::any& key, const std::any& value);
    // An empty std::any throws inside IsCompatibleKey, while a key of another type is simply not
    // found. The type test must come first, or any_cast would throw.
    bool UntypedContains(const std::any& key) const { return IsCompatibleKey(key) && ContainsKey(std::any_cast<const TKey&>(key)); }
    void UntypedRemove(const std::any& key) {
        if (IsCompatibleKey(key)) Remove(std::any_cast<const TKey&>(key));
    }
    void UntypedCopyTo(UntypedArray* array, int32_t index) const;
    // Yields dictionary entries.
    Enumerator UntypedGetEnumerator() const { return Enumerator(this, Enumerator::DictEntry); }
    bool IsFixedSize() const { return false; }
    bool IsSynchronized() const { return false; }
    // A lock object for callers; the map itself takes no lock.
    std::mutex& SyncRoot() const;

    // Range-for over the pairs, with the enumerator's checks.
    using iterator = EnumeratorIterator<Enumerator>;
    iterator begin() const;
    iterator end() const { return iterator(); }

protected:
    // A tag that selects the constructor taking the capacity literally, without rounding it up to
    // a prime.
    struct ForceSize {};
    SerializableDictionary(int32_t staticCapacity, ForceSize) { Initialize(staticCapacity, true); }

private:
    // Clears the sign bit. Hashes are then 0 or more, so the remainder is a valid bucket index and
    // -1 stays free to mark a removed entry. A comparer result of -1, for example, becomes
    // 2147483647.
    static constexpr int32_t kHashMask = 0x7FFFFFFF;

    int32_t Hash(const EqualityComparer<TKey>& comparer, const TKey& key) const { return comparer.GetHashCode(key) & kHashMask; }
    int32_t FindEntry(const TKey& key) const;
    void Insert(const EqualityComparer<TKey>& comparer, const TKey& key, const TValue& value, bool add);
    void Initialize(int32_t capacity, bool forceSize);
    // Insert calls this only when no freed slot is left and `count` equals the bucket count, so
    // `count` serves as the old size.
    void Resize() { Resize(HashHelpers::ExpandPrime(count), false); }
    void Resize(int32_t newSize, bool forceNewHashCodes);
    // Adds in unsigned arithmetic so that the counter wraps past 2147483647 instead of overflowing
    // a signed integer.
    void BumpVersion() { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }
    static bool IsCompatibleKey(const std::any& key);
    static void CheckUntypedNulls(const std::any& key, const std::any& value);
    static TValue UntypedValue(const std::any& value);
    static const TKey& UntypedKey(const std::any& key);
    void CheckCopyRoom(size_t length, int32_t index) const;
    void CopyState(const SerializableDictionary& other);

    // Holds the index of the first entry of each chain, or -1 for an empty one. Its length equals
    // that of the four entry arrays.
    std::vector<int32_t> buckets;
    int32_t count = 0;
    // For slots below `count`, 0 or more means live and -1 means freed. Slots from `count` on hold
    // 0 as well, so each scan has to stop at `count`.
    std::vector<int32_t> entriesHashCode;
    // Does double duty: the next entry of the same bucket for a live slot, the next free slot for
    // a freed one. In both uses -1 ends the list.
    std::vector<int32_t> entriesNext;
    std::vector<TKey> entriesKey;
    std::vector<TValue> entriesValue;
    int32_t freeCount = 0;
    // Head of the free list; it is -1 exactly when freeCount is 0, a rule that
    // on_after_deserialize checks.
    int32_t freeList = -1;
    // Raised by insertions, replaced values, successful removals, a Clear that has slots to reset,
    // copying into the map and loading. Enumerators compare it for equality only.
    int32_t version = 0;
    mutable std::unique_ptr<KeyCollection> keys;
    mutable std::unique_ptr<ValueCollection> values;
    mutable std::atomic<std::mutex*> _syncRoot{nullptr};
};

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue>::Enumerator {
public:
    static constexpr int DictEntry = 1;
    // Inside this class the constant hides the KeyValuePair template, which is why the code below
    // writes Pair.
    static constexpr int KeyValuePair = 2;

    Enumerator(const SerializableDictionary* dictionary, int getEnumeratorRetType)
        : dictionary(dictionary), version(dictionary->version), getEnumeratorRetType(getEnumeratorRetType) {}

    // Steps keep the entry's index, never a copy of its key or value: an
    // enumeration allocates nothing.
    bool MoveNext() {
        // Checked before the arrays are touched, so a changed map raises an error instead of
        // giving skipped or repeated entries. Even replacing a value through Item counts as a
        // change.
        if (version != dictionary->version) throw InvalidOperationException(SR::InvalidOperation_EnumFailedVersion);
        // Skips freed slots. With stored hashes 5, -1, 9 and count 3, the steps give entries 0 and
        // 2, and the third call returns false.
        while (index < dictionary->count) {
            int32_t at = index++;
            if (dictionary->entriesHashCode[at] >= 0) {
                current = at;
                return true;
            }
        }
        // While the last entry is current, index may already equal `count`, so the finished state
        // needs count + 1. Further calls skip the loop and return false again.
        index = dictionary->count + 1;
        current = -1;
        return false;
    }
    // No checks, as the typed current element has none: before the first
    // step and after the last it is the empty pair.
    PairView Current() const {
        const size_t at = static_cast<size_t>(current);
        // The size test keeps an old index from reading past arrays that TrimExcess has shortened.
        // The fallback is a static pair, so the returned references stay valid.
        if (current < 0 || at >= dictionary->entriesKey.size()) return {empty().Key, empty().Value};
        return {dictionary->entriesKey[at], dictionary->entriesValue[at]};
    }
    // A pair or a dictionary entry, by how the enumerator was made.
    std::any UntypedCurrent() const {
        CheckInRange();
        if (getEnumeratorRetType == DictEntry) return Entry();
        return Pair(Current());
    }
    DictionaryEntry Entry() const {
        CheckInRange();
        const PairView pair = Current();
        return DictionaryEntry{pair.Key, pair.Value};
    }
    std::any Key() const {
        CheckInRange();
        // The std::any receives its own copy of the key, unlike Current, which refers to the map.
        return Current().Key;
    }
    std::any Value() const {
        CheckInRange();
        return Current().Value;
    }
    void Reset() {
        if (version != dictionary->version) throw InvalidOperationException(SR::InvalidOperation_EnumFailedVersion);
        index = 0;
        current = -1;
    }
    void Dispose() {}

private:
    void CheckInRange() const {
        // An index of 0 means not started and count + 1 means finished; both have no current
        // entry. In an empty map the first step moves index from 0 to 1, which is count + 1.
        if (index == 0 || index == dictionary->count + 1) throw InvalidOperationException(SR::InvalidOperation_EnumOpCantHappen);
    }
    static const Pair& empty() {
        static const Pair pair{};
        return pair;
    }

    const SerializableDictionary* dictionary;
    int32_t version;
    int32_t index = 0;
    int32_t current = -1;  // the entry's index; -1 for none
    int getEnumeratorRetType;
};

// A live, read-only view of the keys or of the values (one template for both).
template <class TKey, class TValue, bool IsKeys>
class DictionaryView {
public:
    using Map = SerializableDictionary<TKey, TValue>;
    using Element = std::conditional_t<IsKeys, TKey, TValue>;

    explicit DictionaryView(const Map* dictionary) : dictionary(dictionary) {
        if (!dictionary) throw ArgumentNullException("dictionary");
    }

    class Enumerator {
    public:
        explicit Enumerator(const Map* dictionary) : inner(dictionary->GetEnumerator()) {}
        bool MoveNext() { return inner.MoveNext(); }
        // The key or value in the map (the empty one outside the steps).
        const Element& Current() const {
            // The pair view is a temporary, but its members are references, so what is returned
            // refers to the map's entry and not to the temporary.
            if constexpr (IsKeys) return inner.Current().Key;
            else return inner.Current().Value;
        }
        std::any UntypedCurrent() const {
            (void)inner.Entry();  // the range check of the map's enumerator
            return Current();
        }
        void Reset() { inner.Reset(); }
        void Dispose() {}

    private:
        typename Map::Enumerator inner;
    };

    int32_t Count() const { return dictionary->Count(); }
    Enumerator GetEnumerator() const { return Enumerator(dictionary); }
    void CopyTo(std::vector<Element>* array, int32_t index) const {
        if (!array) throw ArgumentNullException("array");
        // Room is checked before the first write, so a target that is too short is left untouched.
        CheckRoom(array->size(), index);
        for (auto e = GetEnumerator(); e.MoveNext();) (*array)[index++] = e.Current();
    }
    void UntypedCopyTo(UntypedArray* array, int32_t index) const {
        if (!array) throw ArgumentNullException("array");
        if (array->Rank() != 1) throw ArgumentException(SR::Arg_RankMultiDimNotSupported, "array");
        if (array->GetLowerBound() != 0) throw ArgumentException(SR::Arg_NonZeroLowerBound, "array");
        CheckRoom(array->Length(), index);
        // Accepts an array of exactly the element type or one that holds objects; any other is
        // refused before copying.
        if (!array->template Holds<Element>() && !array->HoldsObjects())
            throw ArgumentException(SR::Argument_InvalidArrayType, "array");
        for (auto e = GetEnumerator(); e.MoveNext();) (*array)[index++] = e.Current();
    }
    bool Contains(const Element& item) const {
        // A key is found by hash and the map's comparer; a value needs a scan of the entries and
        // is compared with ==.
        if constexpr (IsKeys) return dictionary->ContainsKey(item);
        else return dictionary->ContainsValue(item);
    }
    bool IsReadOnly() const { return true; }
    void Add(const Element&) { throw NotSupportedException(kSetError); }
    bool Remove(const Element&) { throw NotSupportedException(kSetError); }
    void Clear() { throw NotSupportedException(kSetError); }
    bool IsSynchronized() const { return false; }
    std::mutex& SyncRoot() const { return dictionary->SyncRoot(); }
    // What inspection tools show for the view.
    std::string DebuggerDisplay() const { return "Count = " + std::to_string(Count()); }

private:
    static constexpr const char* kSetError = IsKeys ? SR::NotSupported_KeyCollectionSet : SR::NotSupported_ValueCollectionSet;
    void CheckRoom(size_t length, int32_t index) const {
        // The range test comes first because the subtraction below is unsigned and would wrap if
        // index exceeded length. With length 5, index 3 and 3 entries, only 2 places remain and
        // the second test throws. An index equal to length passes for an empty map.
        if (index < 0 || static_cast<size_t>(index) > length)
            throw ArgumentOutOfRangeException("index", index, SR::ArgumentOutOfRange_Index);
        if (length - static_cast<size_t>(index) < static_cast<size_t>(Count())) throw ArgumentException(SR::Arg_ArrayPlusOffTooSmall);
    }

    const Map* dictionary;
};

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue>::KeyCollection : public DictionaryView<TKey, TValue, true> {
public:
    using DictionaryView<TKey, TValue, true>::DictionaryView;
};

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue>::ValueCollection : public DictionaryView<TKey, TValue, false> {
public:
    using DictionaryView<TKey, TValue, false>::DictionaryView;
};

// ---- the map's operations ----

template <class TKey, class TValue>
typename SerializableDictionary<TKey, TValue>::iterator SerializableDictionary<TKey, TValue>::begin() const {
    // The iterator's constructor already takes the first step, so on an empty map begin() compares
    // equal to end().
    return iterator(GetEnumerator());
}

// Fills in fresh arrays but leaves `count` and freeCount alone, so it may run only while both are
// 0: in a constructor, or in Insert when the bucket array has length 0.
template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::Initialize(int32_t capacity, bool forceSize) {
    // With forceSize the capacity is used as given, even if it is 0 or not a prime.
    int32_t size = forceSize ? capacity : HashHelpers::GetPrime(capacity);
    buckets.assign(size, -1);
    entriesHashCode.assign(size, 0);
    entriesNext.assign(size, 0);
    entriesKey.assign(size, TKey{});
    entriesValue.assign(size, TValue{});
    freeList = -1;
}

template <class TKey, class TValue>
int32_t SerializableDictionary<TKey, TValue>::FindEntry(const TKey& key) const {
    if (is_missing(key)) throw ArgumentNullException("key");
    // A bucket array of length 0 (an empty map after TrimExcess) holds nothing.
    if (buckets.empty()) return -1;
    const auto& comparer = Comparer();
    int32_t h = Hash(comparer, key);
    // With 7 buckets, a hash of 23 starts at bucket 2. The stored hash is compared first, which
    // spares a virtual Equals call for most entries that merely share the bucket.
    for (int32_t i = buckets[h % static_cast<int32_t>(buckets.size())]; i >= 0; i = entriesNext[i])
        if (entriesHashCode[i] == h && comparer.Equals(entriesKey[i], key)) return i;
    return -1;
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::Insert(const EqualityComparer<TKey>& comparer, const TKey& key,
                                                  const TValue& value, bool add) {
    if (is_missing(key)) throw ArgumentNullException("key");
    // A map trimmed while empty has no buckets, and the remainder below would divide by zero.
    if (buckets.empty()) Initialize(0, false);
    int32_t h = Hash(comparer, key);
    int32_t target = h % static_cast<int32_t>(buckets.size());
    for (int32_t i = buckets[target]; i >= 0; i = entriesNext[i]) {
        if (entriesHashCode[i] == h && comparer.Equals(entriesKey[i], key)) {
            if (add) throw ArgumentException(SR::Argument_AddingDuplicate);
            // Only the value is replaced; the key already stored stays, even if the comparer calls
            // a differing key equal.
            entriesValue[i] = value;
            BumpVersion();
            return;
        }
    }
    int32_t slot;
    // Freed slots are used up before the arrays grow. The next free index must be read here,
    // because linking the entry into its bucket overwrites the same field.
    if (freeCount > 0) {
        slot = freeList;
        freeList = entriesNext[slot];
        --freeCount;
    } else {
        if (count == static_cast<int32_t>(buckets.size())) {
            Resize();
            // The bucket depends on the array length, so it has to be worked out again after
            // growing: a hash of 10 lies in bucket 1 of 3 but in bucket 3 of 7.
            target = h % static_cast<int32_t>(buckets.size());
        }
        slot = count++;
    }
    entriesHashCode[slot] = h;
    // The new entry goes to the head of its chain; it must take over the old head before the
    // bucket is pointed at it.
    entriesNext[slot] = buckets[target];
    buckets[target] = slot;
    entriesKey[slot] = key;
    entriesValue[slot] = value;
    BumpVersion();
}

// Builds everything in local arrays and moves them in at the end, so an exception while allocating
// or copying leaves the map as it was. Entries keep their indexes; just the chains change.
template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::Resize(int32_t newSize, bool forceNewHashCodes) {
    std::vector<int32_t> newBuckets(newSize, -1);
    std::vector<int32_t> newHash(newSize, 0);
    std::vector<int32_t> newNext(newSize, 0);
    std::vector<TKey> newKeys(newSize);
    std::vector<TValue> newValues(newSize);
    std::copy_n(entriesHashCode.begin(), count, newHash.begin());
    std::copy_n(entriesNext.begin(), count, newNext.begin());
    std::copy_n(entriesKey.begin(), count, newKeys.begin());
    std::copy_n(entriesValue.begin(), count, newValues.begin());
    if (forceNewHashCodes) {
        const auto& comparer = Comparer();
        for (int32_t i = 0; i < count; ++i)
            if (newHash[i] != -1) newHash[i] = Hash(comparer, newKeys[i]);
    }
    // The copied links belong to the old bucket count and are overwritten. With newSize 7, entries
    // 0 and 1 with hashes 1 and 8 share bucket 1: the bucket ends at entry 1, whose next is 0,
    // whose next is -1.
    for (int32_t i = 0; i < count; ++i) {
        if (newHash[i] >= 0) {
            int32_t bucket = newHash[i] % newSize;
            newNext[i] = newBuckets[bucket];
            newBuckets[bucket] = i;
        }
    }
    buckets = std::move(newBuckets);
    entriesHashCode = std::move(newHash);
    entriesNext = std::move(newNext);
    entriesKey = std::move(newKeys);
    entriesValue = std::move(newValues);
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::TryGetValue(const TKey& key, TValue& value) const {
    int32_t i = FindEntry(key);
    if (i >= 0) {
        value = entriesValue[i];
        return true;
    }
    // A miss overwrites the caller's variable with an empty value, so a default placed there
    // beforehand is lost.
    value = TValue{};
    return false;
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::Remove(const TKey& key) {
    if (is_missing(key)) throw ArgumentNullException("key");
    if (buckets.empty()) return false;
    const auto& comparer = Comparer();
    int32_t h = Hash(comparer, key);
    int32_t bucket = h % static_cast<int32_t>(buckets.size());
    int32_t last = -1;
    // `last` trails one entry behind, since a singly linked chain can be cut only from the
    // predecessor. In the chain 5, 2, 0, removing 2 sets the next of 5 to 0; removing 5 changes
    // the bucket itself.
    for (int32_t i = buckets[bucket]; i >= 0; last = i, i = entriesNext[i]) {
        if (entriesHashCode[i] == h && comparer.Equals(entriesKey[i], key)) {
            if (last < 0) buckets[bucket] = entriesNext[i];
            else entriesNext[last] = entriesNext[i];
            entriesHashCode[i] = -1;
            // Runs after the unlinking above, which still needed the old link. Resetting the key
            // and value then releases what they held, while `count` stays because the slot is only
            // parked for reuse.
            entriesNext[i] = freeList;
            entriesKey[i] = TKey{};
            entriesValue[i] = TValue{};
            freeList = i;
            ++freeCount;
            BumpVersion();
            return true;
        }
    }
    return false;
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::ContainsValue(const TValue& value) const {
    for (int32_t i = 0; i < count; ++i)
        if (entriesHashCode[i] >= 0 && entriesValue[i] == value) return true;
    return false;
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::Clear() {
    // Tests the slots used, not Count(): a map whose entries were all removed still has a free
    // list to reset. The arrays keep their length, so refilling needs no growth.
    if (count <= 0) return;
    std::fill(buckets.begin(), buckets.end(), -1);
    std::fill_n(entriesHashCode.begin(), count, 0);
    std::fill_n(entriesNext.begin(), count, 0);
    std::fill_n(entriesKey.begin(), count, TKey{});
    std::fill_n(entriesValue.begin(), count, TValue{});
    count = 0;
    freeCount = 0;
    freeList = -1;
    BumpVersion();
}

template <class TKey, class TValue>
typename SerializableDictionary<TKey, TValue>::KeyCollection& SerializableDictionary<TKey, TValue>::Keys() const {
    // Made on first use and then kept, so repeated calls return the same view.
    if (!keys) keys = std::make_unique<KeyCollection>(this);
    return *keys;
}

template <class TKey, class TValue>
typename SerializableDictionary<TKey, TValue>::ValueCollection& SerializableDictionary<TKey, TValue>::Values() const {
    if (!values) values = std::make_unique<ValueCollection>(this);
    return *values;
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::TrimExcess() {
    // Sized to the live entries exactly, so the insertions below never grow it. With count 10 and
    // freeCount 6 the result has 4 buckets, 4 entries and no free slots; entries move to new
    // indexes but keep their order.
    SerializableDictionary trimmed(Count(), ForceSize{});
    // The rebuilt chains hash with this map's comparer, not the default one.
    const auto& comparer = Comparer();
    for (int32_t i = 0; i < count; ++i)
        if (entriesHashCode[i] >= 0) trimmed.Insert(comparer, entriesKey[i], entriesValue[i], true);
    buckets = std::move(trimmed.buckets);
    count = trimmed.count;
    entriesHashCode = std::move(trimmed.entriesHashCode);
    entriesKey = std::move(trimmed.entriesKey);
    entriesNext = std::move(trimmed.entriesNext);
    entriesValue = std::move(trimmed.entriesValue);
    freeCount = trimmed.freeCount;
    freeList = trimmed.freeList;
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::Contains(const Pair& pair) const {
    int32_t i = FindEntry(pair.Key);
    return i >= 0 && entriesValue[i] == pair.Value;
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::Remove(const Pair& pair) {
    int32_t i = FindEntry(pair.Key);
    // Removes the entry only if its value also matches by ==; a matching key with another value is
    // left in place.
    if (i >= 0 && entriesValue[i] == pair.Value) return Remove(pair.Key);
    return false;
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::CheckCopyRoom(size_t length, int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) > length)
        throw ArgumentOutOfRangeException("index", index, SR::ArgumentOutOfRange_Index);
    if (length - static_cast<size_t>(index) < static_cast<size_t>(Count())) throw ArgumentException(SR::Arg_ArrayPlusOffTooSmall);
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::CopyTo(std::vector<Pair>* array, int32_t index) const {
    if (!array) throw ArgumentNullException("array");
    CheckCopyRoom(array->size(), index);
    for (int32_t i = 0; i < count; ++i)
        if (entriesHashCode[i] >= 0) (*array)[index++] = Pair{entriesKey[i], entriesValue[i]};
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::UntypedCopyTo(UntypedArray* array, int32_t index) const {
    if (!array) throw ArgumentNullException("array");
    if (array->Rank() != 1) throw ArgumentException(SR::Arg_RankMultiDimNotSupported, "array");
    if (array->GetLowerBound() != 0) throw ArgumentException(SR::Arg_NonZeroLowerBound, "array");
    CheckCopyRoom(array->Length(), index);
    // An array of dictionary entries gets those; arrays of pairs or of objects get pairs.
    bool entries = array->template Holds<DictionaryEntry>();
    if (!entries && !array->template Holds<Pair>() && !array->HoldsObjects())
        throw ArgumentException(SR::Argument_InvalidArrayType, "array");
    for (int32_t i = 0; i < count; ++i) {
        if (entriesHashCode[i] < 0) continue;
        if (entries) (*array)[index++] = DictionaryEntry{entriesKey[i], entriesValue[i]};
        else (*array)[index++] = Pair{entriesKey[i], entriesValue[i]};
    }
}

template <class TKey, class TValue>
bool SerializableDictionary<TKey, TValue>::IsCompatibleKey(const std::any& key) {
    if (!key.has_value()) throw ArgumentNullException("key");
    // The type must match exactly, with no conversion: an int key does not fit a map keyed by
    // int64_t.
    return key.type() == typeid(TKey);
}

template <class TKey, class TValue>
const TKey& SerializableDictionary<TKey, TValue>::UntypedKey(const std::any& key) {
    if (!key.has_value()) throw ArgumentNullException("key");
    if (key.type() != typeid(TKey)) throw ArgumentException(SR::Arg_WrongType, "key");
    // Returns a reference into the caller's std::any, which must therefore stay alive and
    // unchanged while the key is in use.
    return std::any_cast<const TKey&>(key);
}

template <class TKey, class TValue>
TValue SerializableDictionary<TKey, TValue>::UntypedValue(const std::any& value) {
    if (!value.has_value()) {
        // An empty std::any stands for a null pointer or an empty optional where TValue has such a
        // state.
        if constexpr (is_nullable_v<TValue>) return TValue{};
        else throw ArgumentNullException("value");
    }
    if (value.type() != typeid(TValue)) throw ArgumentException(SR::Arg_WrongType, "value");
    return std::any_cast<const TValue&>(value);
}

template <class TKey, class TValue>
std::any SerializableDictionary<TKey, TValue>::UntypedItem(const std::any& key) const {
    if (IsCompatibleKey(key)) {
        int32_t i = FindEntry(std::any_cast<const TKey&>(key));
        if (i >= 0) return entriesValue[i];
    }
    // An absent key and a key of the wrong type both give an empty std::any, where the typed Item
    // throws.
    return {};
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::UntypedItem(const std::any& key, const std::any& value) {
    CheckUntypedNulls(key, value);
    const TKey& typed_key = UntypedKey(key);
    Item(typed_key, UntypedValue(value));
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::UntypedAdd(const std::any& key, const std::any& value) {
    CheckUntypedNulls(key, value);
    const TKey& typed_key = UntypedKey(key);
    Add(typed_key, UntypedValue(value));
}

// A missing key, then a missing value; the types are checked after both,
// the key's first.
template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::CheckUntypedNulls(const std::any& key, const std::any& value) {
    if (!key.has_value()) throw ArgumentNullException("key");
    if constexpr (!is_nullable_v<TValue>)
        if (!value.has_value()) throw ArgumentNullException("value");
}

template <class TKey, class TValue>
std::mutex& SerializableDictionary<TKey, TValue>::SyncRoot() const {
    std::mutex* current = _syncRoot.load();
    if (!current) {
        auto made = std::make_unique<std::mutex>();
        // If two threads get here together, one exchange succeeds. The other fails, loads the
        // winner's pointer into `current`, and its own mutex is freed by the unique_ptr, so both
        // return the same lock.
        if (_syncRoot.compare_exchange_strong(current, made.get())) current = made.release();
    }
    return *current;
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::CopyState(const SerializableDictionary& other) {
    buckets = other.buckets;
    count = other.count;
    entriesHashCode = other.entriesHashCode;
    entriesNext = other.entriesNext;
    entriesKey = other.entriesKey;
    entriesValue = other.entriesValue;
    freeCount = other.freeCount;
    freeList = other.freeList;
    // The version is raised rather than copied, so enumerators already running over this map
    // notice the new contents.
    BumpVersion();
}

template <class TKey, class TValue>
void SerializableDictionary<TKey, TValue>::on_after_deserialize() {
    auto fail = [](const std::string& what) { throw engine::SerializationError("dictionary: " + what); };
    const size_t capacity = buckets.size();
    // Equal lengths are established first because the code below uses one index for all the
    // arrays.
    if (entriesHashCode.size() != capacity || entriesNext.size() != capacity || entriesKey.size() != capacity ||
        entriesValue.size() != capacity)
        fail("the entry arrays and the buckets differ in length");
    if (count < 0 || static_cast<size_t>(count) > capacity) fail("count is out of range");
    if (freeCount < 0 || freeCount > count) fail("freeCount is out of range");

    std::vector<bool> is_free(count, false);
    int32_t at = freeList;
    for (int32_t k = 0; k < freeCount; ++k) {
        // The is_free test stops a list that loops back on itself. With freeCount 2, freeList 4,
        // next of 4 being 1 and next of 1 being -1, the walk marks 4 and 1 and ends at -1 as
        // required.
        if (at < 0 || at >= count || is_free[at]) fail("the free list is broken");
        if (entriesHashCode[at] != -1) fail("a free entry is marked live");
        is_free[at] = true;
        at = entriesNext[at];
    }
    if (at != -1) fail("the free list does not end after freeCount entries");

    const auto& comparer = Comparer();
    // The stored bucket contents are discarded; just their number is kept.
    std::fill(buckets.begin(), buckets.end(), -1);
    for (int32_t i = 0; i < count; ++i) {
        if (is_free[i]) continue;
        if (entriesHashCode[i] < 0) fail("a free entry is outside the free list");
        if (is_missing(entriesKey[i])) fail("an entry has no key");
        int32_t h = Hash(comparer, entriesKey[i]);
        // Capacity cannot be 0 here, as `count` is at most capacity and the loop runs only for i
        // below `count`.
        int32_t bucket = h % static_cast<int32_t>(capacity);
        // The chain holds only entries already rehashed in this loop, so new hashes are compared
        // with new ones. The scan must come before entry i is linked, or it would find itself.
        for (int32_t j = buckets[bucket]; j >= 0; j = entriesNext[j])
            if (entriesHashCode[j] == h && comparer.Equals(entriesKey[j], entriesKey[i])) fail("a key is stored twice");
        entriesHashCode[i] = h;
        entriesNext[i] = buckets[bucket];
        buckets[bucket] = i;
    }
    BumpVersion();
}

}  // namespace com::tavrin::kelvos
