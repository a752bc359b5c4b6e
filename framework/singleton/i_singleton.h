#pragma once

namespace com::tavrin::kelvos {

// Implemented by both singleton bases: told once that the creator has just
// made the instance.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};

}  // namespace com::tavrin::kelvos
