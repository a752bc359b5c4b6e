#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class QueryManager;
class GameController;
class ScreenController;
class UpitemController;

// The twelve-slot inventory. Every item has one icon in the hidden icon
// store; taking an item moves its icon into the first empty slot, consuming
// it destroys the icon. The first tap on a slot selects its item, the second
// opens the item's close-up, the third clears the selection.
class ItemController : public engine::Component {
public:
    // Objects destroyed with a pickup; none is allowed.
    using DeleteList = std::optional<std::vector<engine::Weak<engine::Node>>>;
    using Action = std::function<void()>;
    using SlotStat = std::array<bool, 2>;  // [selected, open]
    static constexpr int SlotCount = 12;

    static void bind(engine::ClassBinder<ItemController>& b);

    void start() override;

    void ItemGet(engine::Node* item, const DeleteList& delobj, bool openWin);
    void ItemGet(const std::string& name, const DeleteList& delobj, bool openWin);
    void ItemUse(engine::Node* obj);
    void ItemUsed(engine::Node* obj);
    void UpWindowClose() {}

    void ItemAllInteractableNO();
    void ItemAllInteractableYES();
    void UpWindowOpen(engine::Node* obj);
    void hiddenCloseButton();
    void showCloseButton() {}
    engine::Node* getItemInfoWithName(const std::string& objname, int index) const;
    bool checkItemExistWithName(const std::string& objname, int index) const;
    void ItemGetOnStart(const std::string& name);
    engine::Node* createItemWithName(const std::string& name);
    void ItemUsedWithoutConsume(engine::Node* obj);
    void ItemUsedWithoutDestroy(engine::Node* obj);
    void ItemGetWithoutDestroy(engine::Node* item);
    void ItemGetWithoutUpWindow(engine::Node* item);
    void AddCompleteInitItem(const std::string& key, Action onComplete);

    // The selection pair of slot `index` (0 .. 11).
    SlotStat& slotStat(int index);

    engine::Weak<QueryManager> queryManager;
    engine::Weak<engine::Node> Hiddenbox;
    engine::Weak<GameController> gamecontroller;
    engine::Weak<ScreenController> screencontroller;
    engine::Weak<UpitemController> upitemcontroller;
    engine::Weak<engine::Node> ContorollerObject;
    engine::Weak<engine::Node> UI;
    engine::Weak<engine::Node> UpItem;
    std::string itemFocusOnSprite;
    std::string itemFocusOffSprite;
    engine::Weak<engine::Node> ItemFocusObj;
    engine::Weak<engine::Node> box0, box1, box2, box3, box4, box5, box6, box7, box8, box9, box10, box11;
    SlotStat isItem1_Stat{}, isItem2_Stat{}, isItem3_Stat{}, isItem4_Stat{}, isItem5_Stat{}, isItem6_Stat{},
        isItem7_Stat{}, isItem8_Stat{}, isItem9_Stat{}, isItem10_Stat{}, isItem11_Stat{}, isItem12_Stat{};
    int isThutorial_syokai = 9;
    int isThutorial_bottle = 9;
    std::vector<engine::Weak<engine::Node>> ItemBoxs;
    std::vector<std::pair<std::string, Action>> CompleteInitItems;
    bool isCompleteInit = false;

private:
    void InitItem();
    void allSlotsOff();
    void setSlotSprite(engine::Node* slot, bool on);
    void StatMake(int index);
    void clearAllStats();
    int slotIndex(const engine::Node* slot) const;
    engine::Node* firstEmptySlot() const;
    void playDecision();
    engine::Routine syokaiTutorial();
    engine::Routine bottleTutorial();
    void log(const std::string& op, const std::string& message) const;

    // A tutorial routine waiting out its delay; a second pickup meanwhile
    // must not start another one.
    bool syokaiPending_ = false;
    bool bottlePending_ = false;
};
