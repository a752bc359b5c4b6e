#pragma once

namespace com::tavrin::kelvos {

// A component that subscribes to the bus when it is created and
// unsubscribes when it is destroyed.
class IGameEventReceiver {
public:
    virtual ~IGameEventReceiver() = default;
    virtual void RegisterEvents() = 0;
    virtual void UnRegisterEvents() = 0;
};

// Marks a class that sends on the bus.
class IGameEventSender {
public:
    virtual ~IGameEventSender() = default;
};

// Settings of the bus; it has none.
class TGameEventMgrSettings {};

}  // namespace com::tavrin::kelvos
