// Object hierarchy, sibling order and the two transforms.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Builds small object trees in a fresh Runtime and checks what a change to one object does to its
// siblings, children and world placement. Order joins the child names into one string, so with
// one-letter names a letter's position is its sibling index. The layout test works in canvas units
// with y pointing up, and each rectangle in it builds on the one before. The remaining tests
// change parents and active flags and read the derived state straight away, without running a
// frame.
std::string Order(const Object& parent) {
    std::string s;
    for (Object* c : parent.Children()) s += c->Name();
    return s;
}

// Compares each axis with a tolerance, because rotating and scaling in floats can leave small
// rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Object, SiblingIndexIsClampedIntoTheList) {
    struct Case {
        std::string moved;
        int index;
        std::string order;
    };
    // The index counts in the list without the moved child: taking c out of abcd leaves abd, and
    // index 1 gives acbd. 99 is clamped to 3 and -4 to 0.
    for (const Case& c : {Case{"a", 99, "bcda"}, Case{"d", 0, "dabc"}, Case{"a", 3, "bcda"}, Case{"c", 1, "acbd"},
                          Case{"b", -4, "bacd"}, Case{"b", 1, "abcd"}}) {
        Runtime rt;
        auto& parent = rt.CreateObject("p");
        for (const char* n : {"a", "b", "c", "d"}) rt.CreateObject(n, &parent);
        parent.FindChild(c.moved)->SetSiblingIndex(c.index);
        EXPECT_EQ(Order(parent), c.order) << c.moved << " to " << c.index;
        EXPECT_EQ(parent.FindChild(c.moved)->SiblingIndex(), static_cast<int>(c.order.find(c.moved)));
    }
}

TEST(Object, RectLayoutFollowsAnchorsPivotAndScale) {
    Runtime rt;
    auto& canvas = rt.CreateObject("canvas");
    // Anchors and pivot at the origin put the canvas corner at 0,0, so the numbers below can be
    // worked out directly.
    canvas.rect.anchorMin = canvas.rect.anchorMax = canvas.rect.pivot = {0, 0};
    canvas.rect.sizeDelta = {1920, 1080};
    EXPECT_EQ(canvas.WorldRect(), (Rect{0, 0, 1920, 1080}));

    auto& panel = rt.CreateObject("panel", &canvas);  // centred 400 x 200
    // The untouched anchors and pivot are central: 960 - 200 = 760 and 540 - 100 = 440.
    panel.rect.sizeDelta = {400, 200};
    EXPECT_EQ(panel.WorldRect(), (Rect{760, 440, 400, 200}));

    auto& fill = rt.CreateObject("fill", &panel);  // stretched with a 10-unit inset
    fill.rect.Stretch(10);
    EXPECT_EQ(fill.WorldRect(), (Rect{770, 450, 380, 180}));

    auto& corner = rt.CreateObject("corner", &panel);  // top-right corner, pivot at its own top right
    // The panel's top right is at 1160,640. Taking off the size of 50 x 20 gives 1110,620.
    corner.rect.anchorMin = corner.rect.anchorMax = corner.rect.pivot = {1, 1};
    corner.rect.sizeDelta = {50, 20};
    EXPECT_EQ(corner.WorldRect(), (Rect{1110, 620, 50, 20}));

    // Scaling works about the panel's pivot at 960,540, so its top right moves to 1360,740. The
    // corner doubles to 100 x 40 and starts at 1260,700.
    panel.transform.localScale = {2, 2, 1};
    EXPECT_EQ(panel.WorldRect(), (Rect{560, 340, 800, 400}));
    EXPECT_EQ(corner.WorldRect(), (Rect{1260, 700, 100, 40}));
    // The pivot is now at 1360,740, so the point lies 50 canvas units to its left, which is 25
    // local units at scale 2.
    Vec2 local = corner.CanvasToLocal({1310, 740});  // the corner's pivot is its top right
    EXPECT_FLOAT_EQ(local.x, -25);
    EXPECT_FLOAT_EQ(local.y, 0);
}

TEST(Object, ReparentingKeepsTheWorldPose) {
    Runtime rt;
    auto& a = rt.CreateObject("a");
    a.transform.localPosition = {1, 2, 3};
    a.transform.localRotation = Quat::Euler(0, 90, 0);
    a.transform.localScale = {2, 2, 2};
    auto& b = rt.CreateObject("b");
    b.transform.localPosition = {5, 0, 0};
    // Passing true recomputes the local pose against the turned and doubled parent, so position
    // and scale in the world stay put.
    b.SetParent(&a, true);
    ExpectNear(b.WorldPosition(), {5, 0, 0});
    ExpectNear(b.LossyScale(), {1, 1, 1});
    // Without a parent the local and world poses are the same, so the local position must return
    // to 5,0,0 too.
    b.SetParent(nullptr, true);
    ExpectNear(b.WorldPosition(), {5, 0, 0});
    ExpectNear(b.transform.localPosition, {5, 0, 0});

    auto& c = rt.CreateObject("c");
    c.transform.localPosition = {1, 0, 0};
    c.SetParent(&a, false);  // keeps the local pose instead
    ExpectNear(c.WorldPosition(), a.TransformPoint({1, 0, 0}));
}

TEST(Object, ReparentingUnderItsOwnDescendantIsRefused) {
    Runtime rt;
    auto& a = rt.CreateObject("a");
    auto& b = rt.CreateObject("b", &a);
    // Accepting this would make a and b ancestors of each other, a loop without a root.
    a.SetParent(&b);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Object, ActiveInHierarchyNeedsEveryAncestorActive) {
    Runtime rt;
    auto& a = rt.CreateObject("a");
    auto& b = rt.CreateObject("b", &a);
    EXPECT_TRUE(b.ActiveInHierarchy());
    a.SetActive(false);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
    // Each change of a flag or a parent shows at once below it.
    auto& c = rt.CreateObject("c", &b);
    EXPECT_FALSE(c.ActiveInHierarchy());
    c.SetParent(nullptr);
    EXPECT_TRUE(c.ActiveInHierarchy());
    a.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());
    b.SetActive(false);
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_FALSE(b.ActiveInHierarchy());
    c.SetParent(&b);
    EXPECT_FALSE(c.ActiveInHierarchy());
    // Switched off before b comes back on, so that c's own flag alone keeps it inactive once all
    // its ancestors are active.
    c.SetActive(false);
    b.SetActive(true);
    EXPECT_FALSE(c.ActiveInHierarchy());
    c.SetActive(true);
    EXPECT_TRUE(c.ActiveInHierarchy());
}
