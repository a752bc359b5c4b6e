/*
 * Checks how nodes are found, ordered and moved in a scene tree, without stepping a frame. SetUp
 * builds one small hierarchy with three nodes named Button, one of them under an inactive parent;
 * the tests search it from a node or from the whole tree, then reorder and reparent it. Name
 * lookups from a node see inactive children, while the tree's own searches skip them unless asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;

class Mark : public Component {};

// Turns nodes into names for comparison. Nodes sharing a name look alike in the result, and
// entries must not be null.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->name());
    return out;
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // UI ─ Panel ─ Button
        //    └ Off (inactive) ─ Button (inactive in hierarchy)
        // Other ─ Button
        ui = tree().create_node("UI");
        panel = tree().create_node("Panel", ui);
        button = tree().create_node("Button", panel);
        off = tree().create_node("Off", ui);
        // Only Off itself is switched off; the Button made under it is inactive just through its
        // parent.
        off->set_active(false);
        hidden_button = tree().create_node("Button", off);
        other = tree().create_node("Other");
        other_button = tree().create_node("Button", other);
    }
    SceneTree& tree() { return engine->tree(); }
    TestEngine engine{"node"};
    Node *ui, *panel, *button, *off, *hidden_button, *other, *other_button;
};

TEST_F(NodeTest, LocalLookupsSeeInactiveChildren) {
    EXPECT_EQ(ui->find_child("Off"), off);
    EXPECT_EQ(ui->find("Off/Button"), hidden_button);
    EXPECT_EQ(ui->find("Panel/Button"), button);
    EXPECT_EQ(ui->find("Panel/Nothing"), nullptr);
    EXPECT_EQ(ui->find("Button"), nullptr);  // direct children only
    EXPECT_EQ(button->path(), "UI/Panel/Button");
}

TEST_F(NodeTest, GlobalFindSeesActiveObjectsOnly) {
    EXPECT_EQ(tree().find("Button"), button);  // first active one, depth first
    EXPECT_EQ(tree().find("UI/Panel/Button"), button);
    EXPECT_EQ(tree().find("/UI/Panel"), panel);
    EXPECT_EQ(tree().find("UI/Off/Button"), nullptr);
    EXPECT_EQ(tree().find("Off"), nullptr);
    EXPECT_EQ(tree().find("Other/Button"), other_button);
    // With Panel off, the search passes over both Buttons under UI and reaches the one under
    // Other.
    panel->set_active(false);
    EXPECT_EQ(tree().find("Button"), other_button);
    EXPECT_EQ(tree().find(""), nullptr);
}

TEST_F(NodeTest, ComponentSearchesAcrossScenesAndInactiveOnRequest) {
    auto* hidden_mark = hidden_button->add_component<Mark>();
    EXPECT_EQ(tree().find_object_of_type<Mark>(), nullptr);
    EXPECT_EQ(tree().find_object_of_type<Mark>(true), hidden_mark);
    EXPECT_EQ(ui->get_component_in_children<Mark>(), nullptr);
    EXPECT_EQ(ui->get_component_in_children<Mark>(true), hidden_mark);

    Node* kept = tree().create_node("Kept");
    auto* kept_mark = kept->add_component<Mark>();
    tree().keep(kept);
    EXPECT_EQ(tree().find_object_of_type<Mark>(), kept_mark);
    // Counts hidden_mark and kept_mark: the flag adds the inactive one, and kept objects are
    // searched as well.
    EXPECT_EQ(tree().find_objects_of_type<Mark>(true).size(), 2u);
    EXPECT_EQ(tree().find("Kept"), kept);
}

TEST_F(NodeTest, SiblingOrderAndReparenting) {
    Node* a = tree().create_node("A", other);
    Node* b = tree().create_node("B", other);
    EXPECT_EQ(names(other->children()), (std::vector<std::string>{"Button", "A", "B"}));
    other_button->set_as_last_sibling();
    EXPECT_EQ(names(other->children()), (std::vector<std::string>{"A", "B", "Button"}));
    b->set_sibling_index(0);
    EXPECT_EQ(names(other->children()), (std::vector<std::string>{"B", "A", "Button"}));
    // An index past the end is clamped to the last place, 2 for three children, giving B, Button,
    // A.
    a->set_sibling_index(99);
    EXPECT_EQ(a->sibling_index(), 2);

    // The listing is a snapshot: moving children while walking it is fine.
    for (Node* child : other->children()) child->set_parent(panel);
    EXPECT_EQ(other->child_count(), 0u);
    // Panel's own Button comes first, then the moved children in their former order, each appended
    // at the end.
    EXPECT_EQ(names(panel->children()), (std::vector<std::string>{"Button", "B", "Button", "A"}));

    // Never under itself or its own descendants.
    ui->set_parent(button);
    EXPECT_EQ(ui->parent(), nullptr);
    // A null parent turns the node into a root, placed after UI and Other.
    panel->set_parent(nullptr);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(tree().active_scene().roots().back(), panel);
}

TEST_F(NodeTest, NamesAreOpaqueAndInstanceIdsUnique) {
    button->set_name("Button_close");
    EXPECT_EQ(panel->find_child("Button"), nullptr);
    EXPECT_EQ(panel->find_child("Button_close"), button);
    // The slashes belong to the name: find_child compares it whole, whereas find splits its
    // argument into path steps.
    Node* weird = tree().create_node("[WebBtn]https://example.com/a?b=c", panel);
    EXPECT_EQ(panel->find_child("[WebBtn]https://example.com/a?b=c"), weird);
    EXPECT_NE(button->instance_id(), hidden_button->instance_id());
    EXPECT_NE(weird->instance_id(), other->instance_id());
}

}  // namespace
