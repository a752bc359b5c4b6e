#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "room/codeentry/input_box.h"

class UpwinController;

// Steps the code boxes share: filling in their entry component and the
// first step of every success.
namespace code_box {

// The answer goes into the first entries; the others keep 0, which matches
// the inputs the window does not have.
void writeAnswer(InputBox& input, std::initializer_list<int> answer);

// Asks the sprite store for the symbols; the k-th key fills
// AddressSprites[k] when its load completes. A symbol that does not load is
// logged as an error: the dial then wraps before it.
void requestSymbols(InputBox& input, const std::vector<std::string>& keys, const std::string& box);

// prefix + first .. prefix + (first + count - 1), numbers zero-padded to
// `width` digits: numberedKeys("up_st_06_moji_", 1, 6, 2) is
// "up_st_06_moji_01" .. "up_st_06_moji_06".
std::vector<std::string> numberedKeys(const std::string& prefix, int first, int count, int width = 1);

// Step 1 of a success: "正解", the box-open effect where the box has one,
// then the state-update line naming the box's object.
void announceSuccess(const std::string& objectName, bool openEffect);

// Whether `window` is the window shown on top of the stack. A success that
// comes after its window left the screen still opens the box, but closes
// (and reopens) nothing: the window on top then belongs to someone else.
bool windowOnTop(UpwinController* upwin, const engine::Node& window);

// Logs that a service the box needs was not injected.
void logMissing(const std::string& box, const std::string& service);

}  // namespace code_box
