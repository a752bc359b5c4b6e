/*
 * Hands each Object a pool slot on construction and takes it back on destruction, so that handles
 * can be tested for liveness. Released slots are reused, and the generation tells an old handle
 * from the new owner's.
 */
#include "engine/core/object.h"

namespace engine {

ObjectPool& ObjectPool::instance() {
    static ObjectPool pool;
    return pool;
}

ObjectId ObjectPool::acquire(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectPool::release(ObjectId id) {
    if (!id || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    // A handle {3, 1} stops resolving once slot 3 moves to generation 2, and a second release of
    // it returns early.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
}

Object* ObjectPool::resolve(ObjectId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

namespace {
int next_instance_id = 1;
}

Object::Object() : id_(ObjectPool::instance().acquire(this)), instance_id_(next_instance_id++) {}

Object::~Object() { ObjectPool::instance().release(id_); }

}  // namespace engine
