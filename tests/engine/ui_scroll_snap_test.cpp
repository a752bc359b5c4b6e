/*
 * Checks a pager that lays out the children of a content node side by side and moves that node so
 * one page fills the view. The index and the release signal change inside the call that asks for a
 * page, while the content's position follows over later frames; tests therefore read the index at
 * once and run frames before looking at positions. Moving one page on shifts the content by -640,
 * the canvas width.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/world_rect.h"
#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// A full-screen paged view over pages "A" to "D" (plus a parked child
// outside the content), as the wall pager uses it.
class PagedView : public ::testing::Test, public UiFixture {
protected:
    PagedView() : UiFixture("snap") {
        screen = tree().create_node("Screen", canvas);
        screen->rect().stretch_to_parent();
        content = tree().create_node("Content", screen);
        for (const char* name : {"A", "B", "C", "D"}) tree().create_node(name, content);
        // This node hangs under the screen and not under the content, so pages moved here stop
        // counting as pages.
        parked = tree().create_node("Evacuation", screen);
        scroll = screen->add_component<ScrollRect>();
        scroll->content = content;
    }

    ScrollSnap* make_snap(bool wrap, int starting_page = 0) {
        snap = screen->add_component<ScrollSnap>();
        snap->wrap_around = wrap;
        snap->starting_page = starting_page;
        // The fields are set before this call because it jumps to the starting page. The listener
        // is connected after it, so that first jump is not recorded and released starts out empty.
        snap->reinitialise();
        snap->on_release.connect([this](int page) { released.push_back(page); });
        return snap;
    }

    // Which page fills the view, by where the pages lie on the canvas.
    std::string page_in_view() {
        // (320, 568) is the centre of the canvas, so halfway through a move the page covering the
        // middle is reported. With no page there the result is an empty string.
        for (Node* page : content->children())
            if (world_rect(*page).contains({320, 568})) return page->name();
        return "";
    }

    float content_x() { return content->rect().anchored_position.x; }

    Node* screen = nullptr;
    Node* content = nullptr;
    Node* parked = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnap* snap = nullptr;
    std::vector<int> released;
};

TEST_F(PagedView, SnapsWithAnAnimationAndReleasesAtOnce) {
    make_snap(false);
    EXPECT_EQ(snap->page_count(), 4);
    EXPECT_EQ(snap->page_width(), 640.f);
    EXPECT_EQ(content->rect().size_delta.x, 4 * 640.f) << "content sized for the pages";
    EXPECT_EQ(page_in_view(), "A");

    snap->next_page();
    EXPECT_EQ(released, std::vector<int>{1}) << "raised inside the call";
    EXPECT_EQ(snap->current_page(), 1);
    EXPECT_EQ(page_in_view(), "A") << "the move is animated";
    // Two frames are enough to start the move but not to finish it, so the content must lie
    // strictly between 0 and -640.
    frames(2);
    EXPECT_LT(content_x(), 0.f);
    EXPECT_GT(content_x(), -640.f);
    frames(30);
    EXPECT_EQ(content_x(), -640.f);
    EXPECT_EQ(page_in_view(), "B");
    EXPECT_FALSE(snap->moving());
}

TEST_F(PagedView, WithoutWrapAroundTheEndsClampAndStillRelease) {
    make_snap(false);
    snap->change_page(3);
    snap->next_page();
    // Pages run from 0 to 3, so 10 is clamped to 3. Asking for the page already shown still raises
    // a release, which gives three entries of 3.
    snap->change_page(10);
    EXPECT_EQ(released, (std::vector<int>{3, 3, 3}));
    snap->change_page(0);
    snap->previous_page();
    EXPECT_EQ(released.back(), 0);
    EXPECT_EQ(snap->current_page(), 0);
}

TEST_F(PagedView, WithWrapAroundThePagesGoRound) {
    make_snap(true);
    snap->previous_page();
    EXPECT_EQ(snap->current_page(), 3);
    snap->next_page();
    EXPECT_EQ(snap->current_page(), 0);
    // With four pages, 5 wraps to 5 - 4 = 1.
    snap->change_page(5);
    EXPECT_EQ(snap->current_page(), 1);
    EXPECT_EQ(released, (std::vector<int>{3, 0, 1}));
    frames(30);
    EXPECT_EQ(page_in_view(), "B");
}

TEST_F(PagedView, ReinitialisationAfterExchangingThePages) {
    make_snap(false);
    snap->change_page(2);
    frames(30);
    // Clearing here leaves just the release that reinitialise() raises below.
    released.clear();

    // Park A..D and bring in three others, as the wall exchange does.
    for (Node* page : content->children()) page->set_parent(parked);
    for (const char* name : {"G", "E", "F"}) tree().create_node(name, content);
    snap->reinitialise();
    EXPECT_EQ(released, std::vector<int>{0}) << "the jump to the starting page releases";
    EXPECT_EQ(content_x(), 0.f) << "no animation";
    EXPECT_FALSE(snap->moving());
    EXPECT_EQ(content->rect().size_delta.x, 3 * 640.f);
    EXPECT_EQ(page_in_view(), "G");
    EXPECT_EQ(world_rect(*content->find_child("E")).x, 640.f) << "pages laid out side by side";

    // Re-ordered by name, the first page is "E" at the next snap.
    content->find_child("G")->set_as_last_sibling();
    // The index is 0 already, yet the call lays the pages out in their new order without running a
    // frame. G is now the third page, so it starts at 2 × 640.
    snap->change_page(0);
    EXPECT_EQ(page_in_view(), "E");
    EXPECT_EQ(world_rect(*content->find_child("G")).x, 2 * 640.f);
}

TEST_F(PagedView, APageMovedByHandStaysUntilThePagesChange) {
    make_snap(false);
    Node* c = content->find_child("C");
    Vec2 first = content->find_child("A")->rect().anchored_position;
    // C is put on top of A. Neither idle frames nor a snap may undo that while the set of pages
    // stays the same.
    c->rect().anchored_position = first;
    frames(3);
    snap->next_page();
    frames(30);
    EXPECT_EQ(c->rect().anchored_position, first);

    tree().create_node("E", content);
    frames(1);
    // C is still page 2, and a page's anchored position is the middle of its slot: 640 × (2 + 0.5)
    // = 1600.
    EXPECT_EQ(c->rect().anchored_position.x, 640 * 2.5f) << "a new page: laid out again";
}

TEST_F(PagedView, PageIndexStaysInRangeWhenPagesGoAway) {
    make_snap(false);
    snap->change_page(3);
    // The last child goes first, so index 2 still names the intended page. Two pages remain and
    // the index of 3 drops to 1, with no call to the pager in between.
    content->child(3)->set_parent(parked);
    content->child(2)->set_parent(parked);
    EXPECT_EQ(snap->current_page(), 1);
    snap->next_page();
    EXPECT_EQ(snap->current_page(), 1);

    for (Node* page : content->children()) page->set_parent(parked);
    EXPECT_EQ(snap->current_page(), 0);
    snap->next_page();
    EXPECT_EQ(released.back(), 0) << "no pages: still index 0";
}

TEST_F(PagedView, StartingPageAndContentSizing) {
    make_snap(false, 2);
    EXPECT_EQ(snap->current_page(), 2);
    EXPECT_EQ(page_in_view(), "C");
    snap->size_content(7);
    EXPECT_EQ(content->rect().size_delta.x, 7 * 640.f);
    EXPECT_EQ(page_in_view(), "C") << "sizing moves no page";
}

TEST_F(PagedView, ScrollViewDraggingCanBeSwitchedOff) {
    make_snap(false);
    // The backdrop gives the pointer something to hit, as the pages themselves carry no Image.
    Node* backdrop = image("backdrop", content->child(0), {0, 0}, {640, 1136});
    (void)backdrop;
    input().drag({400, 500}, {200, 500});
    frames(1);
    EXPECT_EQ(content_x(), -200.f) << "a drag moves the content";

    // Resets what the first drag left behind, both position and remaining movement, so the second
    // drag tests the switch alone.
    content->rect().anchored_position.x = 0;
    scroll->stop_movement();
    scroll->dragging_enabled = false;
    input().drag({400, 500}, {200, 500});
    frames(1);
    EXPECT_EQ(content_x(), 0.f);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(PagedView, WithoutAScrollViewItHasNoPagesAndLogs) {
    // The capture must exist before the component is added, because adding it already logs the
    // message.
    LogCapture log;
    Node* bare = tree().create_node("Bare", canvas);
    auto* s = bare->add_component<ScrollSnap>();
    EXPECT_TRUE(log.contains("no scroll view"));
    EXPECT_EQ(s->page_count(), 0);
    s->next_page();
    EXPECT_EQ(s->current_page(), 0);
}

}  // namespace
