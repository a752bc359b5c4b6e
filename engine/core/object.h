#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// An index into the object pool plus the generation of that slot. Zero is
// null. Passed by value; a handle whose slot was reused reads as dead.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

// Every engine object (scene node or component) holds one slot for its
// lifetime. Process-wide, so handles stay meaningful across scene loads.
class ObjectPool {
public:
    static ObjectPool& instance();
    ObjectId acquire(Object* object);
    void release(ObjectId id);
    Object* resolve(ObjectId id) const;
    bool alive(ObjectId id) const { return resolve(id) != nullptr; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_{1};  // slot 0 stays null
    std::vector<uint32_t> free_;
};

// The common base of nodes and components. An object is dead from the end of
// the frame in which it was destroyed: then its slot is released and every
// handle to it reads as none.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // A unique number per object for the whole run (names are built from it).
    int instance_id() const { return instance_id_; }
    // True once destroy was asked for; the object is still readable until
    // the end of the frame.
    bool destroy_pending() const { return destroy_pending_; }

protected:
    friend class SceneTree;
    void mark_destroy_pending() { destroy_pending_ = true; }

private:
    ObjectId id_;
    int instance_id_;
    bool destroy_pending_ = false;
};

// A weak handle to an object of type T. Checked for liveness on every use.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : id_(object ? object->id() : ObjectId{}), ptr_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : Weak(other.get()) {}

    T* get() const { return ptr_ && ObjectPool::instance().alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { *this = Weak(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }
    friend bool operator==(const Weak& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

template <class T>
bool alive(const Weak<T>& handle) {
    return handle.get() != nullptr;
}

}  // namespace engine
