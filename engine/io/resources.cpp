/*
 * Finds a text resource by name under the application's resources folder and returns the bytes of
 * the first regular file among its .json, .txt and .csv forms.
 */
#include "engine/io/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"

namespace engine {

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::filesystem::path root = Engine::current().paths().app_dir / "resources";
    for (const char* extension : {".json", ".txt", ".csv"}) {
        // The extension is appended, not substituted: "a.b" looks for "a.b.json" first.
        std::filesystem::path file = root / (name + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

}  // namespace engine
