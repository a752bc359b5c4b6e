#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneTree;

// Messages from native code to a scene object by name: posted from any
// thread, delivered on the main thread inside the frame loop to the first
// live object of that name, by method name, with one text argument or none.
class NativeMessages {
public:
    void post(std::string object, std::string method, std::optional<std::string> arg = std::nullopt);
    // Frame loop side: delivers everything posted so far.
    void deliver(SceneTree& tree);
    size_t pending() const;

private:
    struct Message {
        std::string object, method;
        std::optional<std::string> arg;
    };
    mutable std::mutex mutex_;
    std::vector<Message> queue_;
};

}  // namespace engine
