#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine::platform {

// Opens an address (a web page, a store page, a "mailto:" composer) with the
// desktop's opener. The opener is started with an argument vector, never
// through a shell, so nothing in the address is ever read as a command. A
// headless run starts nothing: every request is recorded, and tests read the
// record.
class UrlOpener {
public:
    // Starts the opener; returns whether it could be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static UrlOpener& instance();

    // Records the request and, unless headless, starts "xdg-open URL".
    // An empty address is refused.
    bool open(const std::string& url);

    const std::vector<std::string>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

    // Replaces the real launcher (tests); an empty one puts it back.
    void set_launcher(Launcher launcher);

    // The real launcher: posix_spawnp of argv[0] with argv, no shell; the
    // child is not waited for here (it is reaped when it ends).
    static bool spawn(const std::vector<std::string>& argv);

private:
    UrlOpener();
    std::vector<std::string> requests_;
    Launcher launcher_;
};

}  // namespace engine::platform
