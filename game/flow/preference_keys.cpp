/*
 * Reads and writes typed preferences through the current engine's store, looked up anew at each
 * call. The value type picks the store's call at compile time, and whatever is neither string nor
 * int takes the float path.
 */
#include "game/flow/preference_keys.h"

#include <type_traits>

#include "engine/engine.h"
#include "engine/io/preference_store.h"

namespace PreferenceKeys {

namespace {
engine::PreferenceStore& store() { return engine::Engine::current().prefs(); }
}  // namespace

template <class T>
T Key<T>::read() const {
    if constexpr (std::is_same_v<T, std::string>) return store().get_string(key, fallback());
    else if constexpr (std::is_same_v<T, int>) return store().get_int(key, fallback());
    else return store().get_float(key, fallback());
}

template <class T>
void Key<T>::write(const T& value) const {
    if constexpr (std::is_same_v<T, std::string>) store().set_string(key, value);
    else if constexpr (std::is_same_v<T, int>) store().set_int(key, value);
    else store().set_float(key, value);
}

template <class T>
bool Key<T>::exists() const {
    return store().has_key(key);
}

template <class T>
void Key<T>::remove() const {
    store().delete_key(key);
}

// The member bodies are in this file, so a new value type needs its own line here and an extern
// one in the header.
template struct Key<std::string>;
template struct Key<int>;
template struct Key<float>;

bool Save() { return store().save(); }

}  // namespace PreferenceKeys
