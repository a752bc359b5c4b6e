#pragma once
#include <optional>
#include <string>

namespace engine {

// The engine's resources by name: text files under the application
// folder's "resources/" ("AndroidConfig/KVADLocalData" is
// resources/AndroidConfig/KVADLocalData.json, or .txt or .csv). Names are confined
// to that folder.
class Resources {
public:
    // The text of the resource; nothing when it does not exist.
    static std::optional<std::string> LoadText(const std::string& name);
};

}  // namespace engine
