/*
 * Queues messages under a lock and later hands them to scene objects by name. deliver takes the
 * whole queue, finds the target of each message in the tree, checks that some component can
 * receive it, and then leaves the calls to Node::send_message.
 */
#include "engine/scene/native_messages.h"

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_tree.h"

namespace engine {

void NativeMessages::post(std::string object, std::string method, std::optional<std::string> arg) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(object), std::move(method), std::move(arg)});
}

size_t NativeMessages::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void NativeMessages::deliver(SceneTree& tree) {
    std::vector<Message> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one short step and releases the lock before handlers run.
        // A handler may therefore post again without deadlock, and its message waits for the next
        // deliver.
        batch.swap(queue_);
    }
    for (auto& message : batch) {
        Node* target = nullptr;
        tree.walk([&](Node& n) {
            // The walk visits further nodes after a match, so the test on target keeps the first
            // one.
            if (!target && !n.destroy_pending() && n.name() == message.object) target = &n;
        }, false);
        if (!target) {
            log_warning("native message " + message.method + ": no object \"" + message.object + "\"");
            continue;
        }
        // A receiver has the handler in the form the message comes in: with
        // its one text argument, or without one.
        const int arity = message.arg ? 1 : 0;
        bool received = false, other_form = false;
        // Checked beforehand because send_message skips components without the method silently.
        // One match is enough; other_form only chooses the wording of the warning.
        for (Component* c : target->components()) {
            const TypeInfo* info = c->type_info();
            if (!info) continue;
            if (info->find_method(message.method, arity, false)) received = true;
            else if (info->has_method_named(message.method, false)) other_form = true;
        }
        if (!received) {
            std::string why = !other_form ? "has no receiver"
                              : message.arg ? "has no receiver taking an argument"
                                            : "has no receiver without an argument";
            log_warning("native message " + message.method + ": \"" + message.object + "\" " + why);
            continue;
        }
        if (message.arg) target->send_message(message.method, Value(*message.arg));
        else target->send_message(message.method);
    }
}

}  // namespace engine
