#pragma once
#include <functional>
#include <string>

// A web-view component that reports its page events to its holder.
class WebViewHost {
public:
    struct Handlers {
        std::function<void(const std::string& url)> pageStarted;
        std::function<void(const std::string& url)> pageFinished;
        std::function<void(int code, const std::string& message)> pageError;
        // Whether the view may close when its page or the player asks to.
        std::function<bool()> shouldClose;
    };

    virtual ~WebViewHost() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
};
