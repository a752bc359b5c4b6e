/*
 * Builds node trees from JSON scenes and templates in fixed stages, with awakening suspended until
 * the tree is complete. build_node creates nodes and components and decodes fields, while decoders
 * put off work that needs other nodes through the Context. Once the nodes exist the deferred work
 * runs; a scene then collects bindings from its installers and injects them. Only after that are
 * the new roots awakened. Each file or template has its own Context, while template_depth_ is
 * shared by nested builds.
 */
#include "engine/scene/scene_loader.h"

#include <fstream>
#include <optional>

#include "engine/core/guard.h"
#include "engine/io/file_system.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/injector.h"
#include "engine/scene/scene_tree.h"

namespace engine {

using nlohmann::json;

// State of one build, handed to the field decoders: roots limits where references are looked up,
// deferred holds work for later, and file labels the log messages.
struct SceneLoader::Context : FieldContext {
    std::vector<Node*> roots;
    std::vector<std::function<void()>> deferred;
    std::string file;

    // For "UI/Panel/Text" the head "UI" picks a root and "Panel/Text" is searched below it. If
    // that fails, later roots with the same name are tried.
    Node* resolve_node(const std::string& path) override {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (Node* root : roots) {
            if (root->name() != head) continue;
            if (slash == std::string::npos) return root;
            if (Node* found = root->find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    void defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
    void run_deferred() {
        // Decoders may defer again (lists of records); run until none is left.
        while (!deferred.empty()) {
            // The batch is moved out first, because a callback that defers again would grow the
            // list while it is being iterated.
            auto batch = std::move(deferred);
            deferred.clear();
            for (auto& fn : batch) guarded(file + ": reference", fn);
        }
    }
};

// A scene or template file: one JSON object, else nothing (logged).
static std::optional<json> read_json(const std::filesystem::path& file) {
    auto text = files::read_text(file);
    if (!text) return std::nullopt;
    try {
        json j = json::parse(*text);
        if (!j.is_object()) {
            log_error("scene file " + file.string() + " is not a JSON object");
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        log_error("scene file " + file.string() + " does not parse: " + e.what());
        return std::nullopt;
    }
}

namespace {
// Holds creation steps back while a file is built, and lets them go again
// however the build ends.
class AwakeSuspension {
public:
    // The earlier state is remembered so that a build inside another build does not lift the outer
    // suspension when it ends.
    explicit AwakeSuspension(SceneTree& tree) : tree_(tree), was_(tree.awake_suspended()) {
        tree_.suspend_awake(true);
    }
    ~AwakeSuspension() { tree_.suspend_awake(was_); }
    AwakeSuspension(const AwakeSuspension&) = delete;
    AwakeSuspension& operator=(const AwakeSuspension&) = delete;
    bool was_suspended() const { return was_; }

private:
    SceneTree& tree_;
    bool was_;
};

// Templates may use templates; one that ends up using itself is cut off.
constexpr int kMaxTemplateDepth = 16;
}  // namespace

static void apply_rect(Node& node, const json& j) {
    // Stretching comes first, so single entries under "rect" can override parts of it. Keys that
    // are absent leave the value as it is, which for a template is the template's own.
    if (j.value("stretch", false)) node.rect().stretch_to_parent();
    if (!j.contains("rect")) return;
    const json& r = j.at("rect");
    RectTransform& rt = node.rect();
    // A list with fewer than two numbers throws, and the exception leaves build_node altogether,
    // ending the build of the surrounding top-level object.
    auto vec = [](const json& v) { return Vec2{v.at(0).get<float>(), v.at(1).get<float>()}; };
    if (r.contains("anchorMin")) rt.anchor_min = vec(r["anchorMin"]);
    if (r.contains("anchorMax")) rt.anchor_max = vec(r["anchorMax"]);
    if (r.contains("pivot")) rt.pivot = vec(r["pivot"]);
    if (r.contains("size")) rt.size_delta = vec(r["size"]);
    if (r.contains("pos")) rt.anchored_position = vec(r["pos"]);
    if (r.contains("rotation")) rt.rotation = r["rotation"].get<float>();
    if (r.contains("scale")) rt.scale = vec(r["scale"]);
}

void SceneLoader::apply_components(Node& node, const json& list, Context& ctx) {
    for (const json& cj : list) {
        std::string type = cj.value("type", "");
        Component* c = node.add_component_by_name(type);
        if (!c) {
            log_error(ctx.file + ": unknown component type \"" + type + "\" on \"" + node.path() + "\"");
            continue;
        }
        if (cj.contains("enabled")) c->set_enabled(cj["enabled"].get<bool>());
        const TypeInfo* info = c->type_info();
        if (!cj.contains("fields")) continue;
        for (auto& [name, value] : cj["fields"].items()) {
            const FieldInfo* field = info ? info->find_field(name) : nullptr;
            if (!field) {
                log_error(ctx.file + ": " + type + " has no field \"" + name + "\"");
                continue;
            }
            // Each field is guarded separately, so one bad value is reported under its own type
            // and field name.
            guarded(ctx.file + ": " + type + "." + name, [&] { field->decode(*c, value, ctx); });
        }
    }
}

Node* SceneLoader::build_node(const json& j, Node* parent, Context& ctx) {
    Node* node = nullptr;
    if (!j.is_object()) {
        log_error(ctx.file + ": an object entry is not a JSON object");
        return nullptr;
    }
    if (j.contains("template")) {
        std::string name = j["template"].get<std::string>();
        // The first template is entered at depth 0 and the sixteenth at 15; a seventeenth finds 16
        // here and is refused.
        if (template_depth_ >= kMaxTemplateDepth) {
            log_error(ctx.file + ": template \"" + name + "\" nests too deeply (does it use itself?)");
            return nullptr;
        }
        auto tj = read_json(template_dir_ / (name + ".json"));
        if (!tj) {
            log_error(ctx.file + ": no template \"" + name + "\"");
            return nullptr;
        }
        // The template's own references resolve inside the template.
        Context inner;
        inner.file = name + ".json";
        ++template_depth_;
        try {
            node = build_node(*tj, parent, inner);
        } catch (...) {
            // The counter belongs to the loader and outlives this build, so leaving by an
            // exception must restore it too.
            --template_depth_;
            throw;
        }
        --template_depth_;
        if (!node) return nullptr;
        // build_node records a root only when there is no parent, so the template's top node is
        // set here for either case.
        inner.roots = {node};
        inner.run_deferred();
        // Renamed only after the references have run, because paths inside the template start with
        // the template's own name.
        if (j.contains("name")) node->set_name(j["name"].get<std::string>());
    } else {
        node = tree_.create_node(j.value("name", "GameObject"), parent);
    }
    // Only top-level nodes are recorded; everything else is reached through them.
    if (!parent) ctx.roots.push_back(node);
    // For a template, the entry's settings from here on are laid over what the template built: its
    // components and children are added to the existing ones.
    apply_rect(*node, j);
    if (j.contains("components")) apply_components(*node, j["components"], ctx);
    if (j.contains("children"))
        for (const json& child : j["children"]) build_node(child, node, ctx);
    // Comes last, so that the change reaches the children built above.
    if (j.contains("active")) node->set_active(j["active"].get<bool>());
    return node;
}

bool SceneLoader::load_scene_json(const json& scene) {
    if (!scene.is_object()) {
        log_error("a scene must be a JSON object");
        return false;
    }
    Context ctx;
    ctx.file = scene.contains("name") && scene["name"].is_string() ? scene["name"].get<std::string>() : "scene";
    // An optional, so that the suspension can be ended by hand before the function returns; it is
    // built in place because it cannot be copied.
    std::optional<AwakeSuspension> suspension(std::in_place, tree_);
    if (scene.contains("objects")) {
        if (scene["objects"].is_array())
            for (const json& j : scene["objects"]) guarded(ctx.file + ": object", [&] { build_node(j, nullptr, ctx); });
        else log_error(ctx.file + ": \"objects\" is not a list");
    }
    // All objects exist by now, so a reference may point to an object listed later in the file. It
    // also precedes the installers, which can then use the resolved fields.
    ctx.run_deferred();

    Injector injector;
    std::function<void(Node&)> install = [&](Node& n) {
        for (Component* c : n.components())
            if (auto* installer = dynamic_cast<SceneInstaller*>(c))
                guarded(c->type_name() + ".install_bindings", [&] { installer->install_bindings(injector); });
        for (Node* child : n.children()) install(*child);
    };
    // Every installer runs before the first injection, so the order of objects does not decide
    // whether a binding is found.
    for (Node* root : ctx.roots) install(*root);
    injector.inject_all(ctx.roots);

    // Read before the reset, which destroys the object that holds it.
    bool was_suspended = suspension->was_suspended();
    suspension.reset();
    // If awakening was already suspended on entry, this load awakens nothing and leaves that to
    // the outer holder.
    if (!was_suspended) tree_.awake_pending(ctx.roots);
    return true;
}

bool SceneLoader::load_scene_file(const std::filesystem::path& file) {
    auto j = read_json(file);
    if (!j) return false;
    // The file's stem stands in for a missing name, "menu" for "menu.json", and labels the log
    // messages.
    if (!j->contains("name")) (*j)["name"] = file.stem().string();
    return load_scene_json(*j);
}

// Builds one object under parent, or as a root if parent is null. Unlike a scene load, it runs no
// installers and injects nothing itself.
Node* SceneLoader::instantiate_json(const json& j, Node* parent) {
    Context ctx;
    ctx.file = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "template";
    // A weak handle, since callbacks run by awake_pending may destroy the new node; the caller
    // then gets null instead of a dangling pointer.
    Weak<Node> node;
    bool was_suspended;
    {
        AwakeSuspension suspension(tree_);
        was_suspended = suspension.was_suspended();
        guarded(ctx.file + ": instantiate", [&] { node = build_node(j, parent, ctx); });
        // With a parent, build_node has not recorded the node, and references could not be
        // resolved without a root to start from.
        if (node && parent) ctx.roots.push_back(node.get());
        ctx.run_deferred();
    }
    if (node && !was_suspended) tree_.awake_pending({node.get()});
    return node.get();
}

Node* SceneLoader::instantiate(const std::filesystem::path& file, Node* parent) {
    auto j = read_json(file);
    if (!j) return nullptr;
    return instantiate_json(*j, parent);
}

}  // namespace engine
