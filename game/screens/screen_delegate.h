#pragma once

class ScreenController;

// Receiver of the wall pager's page-change notices. `index` is the page index
// within the set of walls in view; the receiver maps it to a wall.
class ScreenDelegate {
public:
    virtual ~ScreenDelegate() = default;
    virtual void OnBeginTransMove(ScreenController& controller, int index) = 0;
    virtual void OnEndTransMove(ScreenController& controller, int index) = 0;
};
