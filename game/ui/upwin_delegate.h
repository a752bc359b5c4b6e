#pragma once
#include <functional>

class UpwinController;

// The callback type of the window stack's push and pop notices
// (`UpwinController::OnCompleteDelegate`).
using UpwinOnCompleteDelegate = std::function<void(UpwinController&)>;

// Receiver of the window stack's notices. Every push is built from the first
// three, every pop from the last three.
class UpwinDelegate {
public:
    virtual ~UpwinDelegate() = default;
    virtual void OnBeginPush(UpwinController& controller) = 0;
    virtual void OnCompletePush(UpwinController& controller) = 0;
    virtual void OnFailedPush(UpwinController& controller) = 0;
    virtual void OnBeginPop(UpwinController& controller) = 0;
    virtual void OnCompletePop(UpwinController& controller) = 0;
    virtual void OnFailedPop(UpwinController& controller) = 0;
};
