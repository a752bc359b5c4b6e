/*
 * Shows the filled bath when the stat calls for it, and has no click handling of its own. Init
 * drops an absent stat and passes a present one to InitTask through handOverWhenReady; InitTask is
 * also bound by name, so it can be called directly without that wait. The replaced objects gather
 * in Delobjctes and are disposed of together at the end.
 */
#include "room/gimmicks/w_g_bathtub.h"

#include "game/data/query_manager.h"
#include "game/screens/screen_controller.h"
#include "game/ui/item_controller.h"
#include "game/ui/upwin_controller.h"
#include "room/bases/deferred_hand_over.h"
#include "room/bases/view_swap.h"
#include "room/pickups/wall_objects.h"

void w_g_bathtub::bind(engine::ClassBinder<w_g_bathtub>& b) {
    b.inject("itemController", &w_g_bathtub::itemController)
        .inject("QueryManager", &w_g_bathtub::queryManager, "queryManager")
        .inject("upwinController", &w_g_bathtub::upwinController)
        .inject("Screen", &w_g_bathtub::Screen)
        .inject("screenController", &w_g_bathtub::screenController)
        .field("Delobjctes", &w_g_bathtub::Delobjctes)
        .field("w_open", &w_g_bathtub::w_open)
        .method("Init", &w_g_bathtub::InitByName)
        .method("InitTask", &w_g_bathtub::InitTask);
}

void w_g_bathtub::InitByName(const engine::Value& stat) { Init(statArgument(stat)); }

void w_g_bathtub::Init(const std::optional<std::string>& stat) {
    if (!stat) return;
    engine::Weak<w_g_bathtub> self(this);
    // The callback keeps its own copy of the stat and a weak pointer, since it may outlive both
    // this call and the component.
    handOverWhenReady({upwinController, itemController}, [self, stat = *stat] {
        if (self) self->InitTask(stat);
    });
}

void w_g_bathtub::InitTask(const std::string& stat) {
    if (stat != "g_bathtub_2") return;
    view_swap::replace(Delobjctes, "w_g_bathtub", "w_g_bathtub_fill", w_open.get());
    // The wall's bathtub must join the list before dispose runs, or it would stay behind; if it
    // isn't found, only the window changes.
    if (engine::Node* bath = wall_objects::byName(screenController.get(), "G", "bathtub_obj"))
        Delobjctes.push_back(bath);
    view_swap::dispose(Delobjctes);
}
