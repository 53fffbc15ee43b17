/*
 * Switches a confetti node on and off twice under a test engine and checks the burst by the node's
 * children. A showing must add 12 pieces at once; 0.35 s later at least one is above 150, and 2 s
 * after that they are fully transparent and below their start. Hiding must empty the node within a
 * frame.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "effects/ConfettiUI.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace {

TEST(ConfettiUI, EachShowingBurstsPiecesThatFlyOutFallAndFadeAndHidingTakesThemAway) {
    TestEngine t(false);
    Node* node = t.scene().CreateNode("Confetti");
    node->SetActive(false);
    ConfettiUI* confetti = node->AddComponent<ConfettiUI>();
    confetti->m_pieceTemplate = &t.engine().Templates().Get("prefabs/ui/confetti_piece.json");
    confetti->m_count = 12;
    confetti->m_colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};

    // The second round shows that a burst starts over: leftovers from the first would make the
    // count 24.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        node->SetActive(true);
        ASSERT_EQ(node->ChildCount(), 12u);
        t.RunUntil(t.engine().GetClock().TimePrecise() + 0.35);
        float highest = 0.0f;
        for (size_t i = 0; i < node->ChildCount(); ++i) highest = std::max(highest, node->Child(i)->LocalPosition().y);
        EXPECT_GT(highest, 150.0f) << "the pieces fly up and out";
        t.RunUntil(t.engine().GetClock().TimePrecise() + 2.0);
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            const Image* img = node->Child(i)->GetComponent<Image>();
            EXPECT_FLOAT_EQ(img->color().w, 0.0f);
            EXPECT_TRUE(img->color().x == 1.0f || img->color().z == 1.0f) << "a colour of the list";
            EXPECT_LT(node->Child(i)->LocalPosition().y, 0.0f) << "they fall below where they began";
        }
        node->SetActive(false);
        t.Frames(1);
        EXPECT_EQ(node->ChildCount(), 0u);
    }
}

}  // namespace
