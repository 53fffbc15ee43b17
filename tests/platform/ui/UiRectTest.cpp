/*
 * Checks the path from anchors, pivot and size to boxes in canvas units, pixels and world
 * positions. Canvas units have y upwards and pixels have y downwards from the top left, with the
 * canvas's scale factor between them. The first fixture nests a rect in an inset panel and asks
 * for its boxes directly; the second lays a canvas out in front of a camera and projects node
 * positions back to the screen. UiLayout::Apply joins the two sides: it places nodes from their
 * rects and takes a moved node back into its rect. The last test counts layouts to show which
 * changes cause a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "support/TestEngine.h"

TEST(Canvas, ScalesWithTheScreenBetweenWidthAndHeight) {
    const struct {
        glm::vec2 screen;
        // 0 follows the width alone and 1 the height alone. Between them the ratios are blended by
        // their logarithms: half as wide and twice as high gives 1 at 0.5, where a plain average
        // would give 1.25.
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},  {{2560, 1440}, 0.5f, 2.0f}, {{640, 720}, 0.0f, 0.5f},
        {{640, 720}, 1.0f, 1.0f},   {{640, 1440}, 0.5f, 1.0f},  // half as wide, twice as high
    };
    // Needs no node or scene, as the screen size is handed in.
    Canvas c;
    c.m_referenceResolution = {1280, 720};
    for (const auto& k : cases) {
        c.m_matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFactor(k.screen), k.scale, 1e-5f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
}

namespace {

struct RectFixture : ::testing::Test {
    RectFixture() {
        canvasNode = t.scene().CreateNode("Canvas");
        canvasNode->AddComponent<Canvas>()->m_referenceResolution = {1000, 500};
        panelNode = t.scene().CreateNode("Panel", canvasNode);
        panel = panelNode->AddComponent<UiRect>();
        // Anchors at opposite corners make the size a difference from the parent's: 1000 - 100 by
        // 500 - 100, so the panel covers (50, 50) to (950, 450).
        panel->m_anchorMin = {0, 0};
        panel->m_anchorMax = {1, 1};
        panel->m_sizeDelta = {-100, -100};  // 50 in from each side
        rect = t.scene().CreateNode("Rect", panelNode)->AddComponent<UiRect>();
    }
    TestEngine t{false};
    Node* canvasNode;
    Node* panelNode;
    UiRect* panel;
    UiRect* rect;
    const glm::vec2 screen{2000, 1000};  // twice the reference
};

}  // namespace

TEST_F(RectFixture, AnchorsPivotSizeAndPositionPlaceItInItsParent) {
    const struct {
        // The position moves the pivot away from the anchor. In the second case the anchor is the
        // panel's corner (50, 50), the pivot lands on (60, 70), and with pivot (0, 0) that is the
        // lower left corner. In the third the pivot is the upper right corner, at (950 - 10, 450 -
        // 10), and the size extends down and left from it.
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max;  // canvas units
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {450, 230}, {550, 270}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, {60, 70}, {160, 110}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {840, 400}, {940, 440}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {50, 420}, {950, 450}},  // stretched along the top
    };
    for (const auto& c : cases) {
        rect->m_anchorMin = c.anchorMin;
        rect->m_anchorMax = c.anchorMax;
        rect->m_pivot = c.pivot;
        rect->m_anchoredPosition = c.position;
        rect->m_sizeDelta = c.size;
        // The screen is twice the reference, yet the expected boxes are unscaled: this box is in
        // canvas units.
        const UiRect::Box b = rect->CanvasBox(screen);
        EXPECT_NEAR(glm::distance(b.min, c.min), 0.0f, 1e-3f) << b.min.x << ", " << b.min.y;
        EXPECT_NEAR(glm::distance(b.max, c.max), 0.0f, 1e-3f) << b.max.x << ", " << b.max.y;
    }
}

TEST_F(RectFixture, ScreenBoxesAreInPixelsFromTheTopLeft) {
    // Anchor and pivot both at the lower left put the rect into the panel's corner.
    rect->m_anchorMin = rect->m_anchorMax = rect->m_pivot = {0, 0};
    rect->m_sizeDelta = {100, 40};
    const UiRect::Box s = rect->ScreenBox(screen);  // canvas (50, 50)-(150, 90) at scale 2
    // y is turned over, so the upper edge gives the smaller value: canvas y 90 is 180 pixels above
    // the bottom, or 820 from the top.
    EXPECT_NEAR(glm::distance(s.min, glm::vec2(100, 1000 - 180)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(s.max, glm::vec2(300, 1000 - 100)), 0.0f, 1e-3f);
}

TEST_F(RectFixture, TheNodesScaleGrowsItAboutThePivot) {
    rect->m_sizeDelta = {100, 100};
    rect->GetNode()->SetLocalScale(glm::vec3(2.0f));
    const UiRect::Box b = rect->CanvasBox(screen);
    EXPECT_NEAR(b.Size().x, 200.0f, 1e-3f);
    // The default pivot is the centre, so the rect doubles in size but stays centred on the
    // canvas.
    EXPECT_NEAR(glm::distance(b.Centre(), glm::vec2(500, 250)), 0.0f, 1e-3f);
}

TEST_F(RectFixture, ItsWorldPositionIsInFrontOfTheCameraUnderItsCentre) {
    // WorldPosition takes no screen size, so the global one must agree with the size passed to the
    // other calls.
    Screen::SetSize(2000, 1000);
    Node* camNode = t.scene().CreateNode("Camera");
    camNode->SetPosition({0, 3, -10});
    Camera* cam = camNode->AddComponent<Camera>();
    rect->m_anchoredPosition = {200, 100};
    const glm::vec3 world = rect->WorldPosition();
    const glm::vec3 back = cam->WorldToScreenPoint(world, screen);
    const UiRect::Box s = rect->ScreenBox(screen);
    // The z of a screen point is its distance in front of the camera, which must be the canvas's
    // plane distance.
    EXPECT_NEAR(back.z, canvasNode->GetComponent<Canvas>()->m_planeDistance, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec2(back), s.Centre()), 0.0f, 0.05f);
}

namespace {

// A canvas laid out in front of a camera that looks along +z from (0, 2, -10).
struct PlacedCanvas : ::testing::Test {
    PlacedCanvas() {
        Screen::SetSize(1280, 720);
        Node* camNode = t.scene().CreateNode("Camera");
        camNode->SetPosition({0, 2, -10});
        cam = camNode->AddComponent<Camera>();
        canvasNode = t.scene().CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->m_referenceResolution = {640, 360};  // two pixels per canvas unit
        canvas->m_planeDistance = 5.0f;
        iconNode = t.scene().CreateNode("Icon", canvasNode);
        icon = iconNode->AddComponent<UiRect>();
        icon->m_anchorMin = icon->m_anchorMax = {1, 1};
        icon->m_anchoredPosition = {-50, -40};
        icon->m_sizeDelta = {40, 40};
        // Comes last, when the camera and the rects are set up: it moves the nodes, and the tests
        // read their positions straight away.
        UiLayout::Apply(screen);
    }
    glm::vec2 Projected(const glm::vec3& world) { return glm::vec2(cam->WorldToScreenPoint(world, screen)); }
    TestEngine t{false};
    Camera* cam;
    Node* canvasNode;
    Canvas* canvas;
    Node* iconNode;
    UiRect* icon;
    const glm::vec2 screen{1280, 720};
};

}  // namespace

TEST_F(PlacedCanvas, TheCanvasFacesTheCameraAtItsPlaneDistance) {
    // The camera's place plus 5 units along +z, its plane distance.
    EXPECT_NEAR(glm::distance(canvasNode->Position(), glm::vec3(0, 2, -5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Projected(canvasNode->Position()), screen * 0.5f), 0.0f, 1e-2f);
}

TEST_F(PlacedCanvas, AWidgetsNodeStandsWhereItIsDrawn) {
    // The pivot (the centre) is 50 and 40 canvas units in from the top right corner: 100 and 80 pixels.
    EXPECT_NEAR(glm::distance(Projected(iconNode->Position()), glm::vec2(1280 - 100, 80)), 0.0f, 0.05f);
    // Node, screen box and WorldPosition must agree on one place, so that effects and drawing
    // meet.
    EXPECT_NEAR(glm::distance(Projected(iconNode->Position()), icon->ScreenBox(screen).Centre()), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(icon->WorldPosition(), iconNode->Position()), 0.0f, 1e-3f);
}

TEST_F(PlacedCanvas, MovingAWidgetsNodeMovesItsRect) {
    // As an effect does: a world position, here the canvas's centre.
    iconNode->SetPosition(canvasNode->Position());
    // The layout must take the node's new place over into the rect rather than put the node back
    // where the rect had it.
    UiLayout::Apply(screen);
    EXPECT_NEAR(glm::distance(icon->ScreenBox(screen).Centre(), screen * 0.5f), 0.0f, 0.05f);
    // The anchor (the top right corner) is 320 and 180 canvas units from the centre.
    EXPECT_NEAR(glm::distance(icon->m_anchoredPosition, glm::vec2(-320, -180)), 0.0f, 1e-3f);
}

TEST_F(PlacedCanvas, ModelsUnderAWidgetAreInCanvasUnits) {
    // A 3D copy placed 100 canvas units to the right of the icon's pivot, as the flying coins are.
    Node* coin = t.scene().CreateNode("Coin", iconNode);
    // No layout is run here: the coin has no rect, and its parent's scale turns canvas units into
    // world units. Minus 100 units in x is 200 pixels to the left, from 1180 to 980.
    coin->SetLocalPosition({-100, 0, 0});
    EXPECT_NEAR(glm::distance(Projected(coin->Position()), glm::vec2(1280 - 100 - 200, 80)), 0.0f, 0.05f);
    // A copy made a child keeping its world place stays put on screen.
    Node* loose = t.scene().CreateNode("Loose");
    // Depth 5 is the canvas's plane distance, so the node starts out on the canvas's plane.
    loose->SetPosition(cam->ScreenToWorldPoint({300, 200, 5.0f}, screen));
    loose->SetParent(iconNode, true);
    // Laid out after the change of parent, to show that a child without a rect is left where it
    // is.
    UiLayout::Apply(screen);
    EXPECT_NEAR(glm::distance(Projected(loose->Position()), glm::vec2(300, 200)), 0.0f, 0.05f);
}

TEST_F(RectFixture, ATurnedNodeTurnsItsRectAboutThePivot) {
    rect->m_sizeDelta = {100, 100};
    rect->GetNode()->SetLocalRotation(Math::Euler(0, 0, 45));
    const UiRect::Box b = rect->CanvasBox(screen);
    // The box is the upright one around the turned square, so it is as wide as the square's
    // diagonal, about 141.4.
    EXPECT_NEAR(b.Size().x, 100.0f * std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(glm::distance(b.Centre(), glm::vec2(500, 250)), 0.0f, 1e-3f);
    // The right middle of the rect, turned a quarter, comes out on top.
    rect->GetNode()->SetLocalRotation(Math::Euler(0, 0, 90));
    // The matrix takes points measured from the pivot. A quarter turn takes (50, 0) to (0, 50),
    // and the pivot at (500, 250) brings that to (500, 300).
    const glm::vec2 p(rect->CanvasMatrix(screen) * glm::vec4(50, 0, 0, 1));
    EXPECT_NEAR(glm::distance(p, glm::vec2(500, 300)), 0.0f, 1e-3f);
}

TEST_F(RectFixture, ARectIsLaidOutAgainOnlyWhenSomethingItDependsOnChanged) {
    // rect sits in the panel, which fills the canvas less 50 units a side.
    rect->m_anchorMin = rect->m_anchorMax = {1, 1};
    rect->m_sizeDelta = {10, 10};
    const struct {
        const char* change;
        // The size is passed by reference so that a case can change the screen too. The changes
        // add up from case to case, as the fixture is not rebuilt.
        std::function<void(RectFixture&, glm::vec2&)> make;
        bool laidOut;
    } cases[] = {
        {"nothing", [](RectFixture&, glm::vec2&) {}, false},
        {"its position, written directly", [](RectFixture& f, glm::vec2&) { f.rect->m_anchoredPosition.x += 5; }, true},
        {"its node moved by an effect", [](RectFixture& f, glm::vec2&) { f.rect->GetNode()->SetLocalPosition({1, 2, 0}); }, true},
        {"the parent's size", [](RectFixture& f, glm::vec2&) { f.panel->m_sizeDelta = {-200, -200}; }, true},
        {"the parent's place only", [](RectFixture& f, glm::vec2&) { f.panel->m_anchoredPosition = {30, 0}; }, false},
        {"the screen", [](RectFixture&, glm::vec2& s) { s = {1000, 1000}; }, true},
        {"nothing again", [](RectFixture&, glm::vec2&) {}, false},
    };
    glm::vec2 size = screen;
    // Settles the first layout, so that the case with no change has nothing left to do.
    UiLayout::Apply(size);
    for (const auto& c : cases) {
        c.make(*this, size);
        const long before = rect->LayoutCount();
        UiLayout::Apply(size);
        // Moving the panel alone does not count, since the rect's place is kept relative to the
        // panel. Its size does count, because the anchor sits on the panel's corner.
        EXPECT_EQ(rect->LayoutCount() - before, c.laidOut ? 1 : 0) << c.change;
        // Whether it was laid out or not, it stands where a layout from scratch puts it.
        const glm::vec2 expected = glm::vec2(rect->GetNode()->LocalPosition());
        // After the effect moves the node to (1, 2), the corner is at (450, 200) from the panel's
        // centre, so the rect's position must have become (-449, -198) for the sum to match.
        const glm::vec2 parent = panel->LocalRect(size).max;  // the anchor: the panel's top right corner
        EXPECT_NEAR(glm::distance(expected, parent + rect->m_anchoredPosition), 0.0f, 1e-3f) << c.change;
    }
}
