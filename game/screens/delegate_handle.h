#pragma once
#include "engine/core/object.h"

// A delegate reference that reads as none once the object behind it is gone.
// Delegates are behaviours of the same scene; a plain pointer would dangle if
// the delegate's object were destroyed before the caller.
template <class T>
class DelegateHandle {
public:
    DelegateHandle() = default;
    DelegateHandle(std::nullptr_t) {}
    DelegateHandle(T* delegate) { *this = delegate; }

    DelegateHandle& operator=(T* delegate) {
        ptr_ = delegate;
        auto* object = dynamic_cast<engine::Object*>(delegate);
        id_ = object ? object->id() : engine::ObjectId{};
        tracked_ = object != nullptr;
        return *this;
    }

    T* get() const {
        if (!ptr_) return nullptr;
        if (tracked_ && !engine::ObjectPool::instance().alive(id_)) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    engine::ObjectId id_;
    bool tracked_ = false;
};
