#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Node;
class Injector;
class SceneTree;

// Builds objects from scene and template files.
//
// A scene file:
//   { "objects": [ <node>, ... ] }
// A template file is one <node>.
// A <node>:
//   { "name": "Close",                 // any text, "/" included
//     "active": true,                   // default true
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pos": [0,0], "size": [100,100],
//               "pivot": [0.5,0.5], "rotation": 0, "scale": [1,1] },
//     "stretch": true,                  // shorthand: anchors 0..1, offsets 0
//     "template": "Dialog",             // instantiate templates/Dialog.json here, then
//                                       // apply this node's name/active/rect over it
//     "components": [ { "type": "Button", "enabled": true,
//                       "fields": { "interactable": true,
//                                   "target": { "ref": "UI/Itembox" },
//                                   "ctrl": { "ref": "Controller", "component": "GameManager" },
//                                   "onClick": [ { "target": "UI/Menu", "component": "MenuController",
//                                                  "method": "OnOpen", "arg": "x" } ] } } ],
//     "children": [ <node>, ... ] }
// References ("ref") are paths from the roots of the file being loaded
// ("Root/Child/Leaf"); in a template the first segment is the template's
// root. They are resolved once every object of the file exists. A type, a
// field or a reference that cannot be resolved is logged and skipped; the
// rest of the file still loads.
class SceneLoader {
public:
    explicit SceneLoader(SceneTree& tree) : tree_(tree) {}

    // Builds a scene file's objects as roots of the tree's active scene.
    // Installers run, then injection fills every component (inactive ones
    // included), then the creation steps run in hierarchy-then-type order.
    bool load_scene_file(const std::filesystem::path& file);
    bool load_scene_json(const nlohmann::json& scene);

    // Instantiates a template under `parent` (nullptr: a root). No injection.
    Node* instantiate(const std::filesystem::path& file, Node* parent);
    Node* instantiate_json(const nlohmann::json& node, Node* parent);

    // Where templates are found ("Dialog" → <dir>/Dialog.json).
    void set_template_dir(std::filesystem::path dir) { template_dir_ = std::move(dir); }

private:
    struct Context;
    Node* build_node(const nlohmann::json& j, Node* parent, Context& ctx);
    void apply_components(Node& node, const nlohmann::json& list, Context& ctx);

    SceneTree& tree_;
    std::filesystem::path template_dir_;
    int template_depth_ = 0;
};

}  // namespace engine
