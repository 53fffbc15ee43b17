/*
 * Checks the shipped skins themselves, on the hero prefab and in the main scene, so broken art
 * data fails here. The fixture instantiates the hero and gathers its Skin components; Shows and
 * Hidden then tell from the pieces whether a skin is fully on or fully off. Skins are put on one
 * after another to see that each replaces the one before and recolours the trails. The catalogue
 * test loads the main scene and compares prices, models and pictures through SkinBase.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/MeshFilter.h"
#include "platform/render/TrailRenderer.h"
#include "skins/Skin.h"
#include "skins/SkinBase.h"
#include "support/TestEngine.h"

namespace {

const std::set<std::string> kBones = {"Body", "Head", "ArmL", "ArmR", "LegL", "ShinL", "LegR", "ShinR"};

class ShippedSkins : public ::testing::Test {
protected:
    TestEngine t{false};
    // Built from t's engine and scene, so it must stay declared after t.
    Node* hero = t.scene().Instantiate(t.engine().Templates().Get("prefabs/hero.json"));

    std::vector<Skin*> Skins() const {
        std::vector<Skin*> out;
        hero->GetComponentsInChildren<Skin>(out, true);
        return out;
    }

    // Needs each piece present and active, and at least one piece. A half-shown skin is neither
    // Shows nor Hidden, which is why the tests check both.
    static bool Shows(const Skin& s) {
        for (const Ref<Node>& p : s.Pieces())
            if (!p || !p->ActiveInHierarchy()) return false;
        return !s.Pieces().empty();
    }
    static bool Hidden(const Skin& s) {
        for (const Ref<Node>& p : s.Pieces())
            if (p && p->ActiveInHierarchy()) return false;
        return true;
    }
};

TEST_F(ShippedSkins, EachDressesEveryBoneAndTheFirstShowsUntilOneIsPutOn) {
    const std::vector<Skin*> skins = Skins();
    ASSERT_GE(skins.size(), 7u);
    for (Skin* s : skins) {
        SCOPED_TRACE(s->GetNode()->Name());
        std::set<std::string> dressed;
        for (const Ref<Node>& p : s->Pieces()) {
            ASSERT_TRUE(p);
            // A piece carries its skin's name and hangs directly under a bone, so the parent's
            // name tells which bone it dresses.
            EXPECT_EQ(p->Name(), s->GetNode()->Name());
            EXPECT_TRUE(p->IsChildOf(hero->FindChild("Body")));
            EXPECT_NE(p->GetComponent<MeshFilter>(), nullptr);
            dressed.insert(p->Parent()->Name());
        }
        // Set equality catches a bone left bare as well as a piece on some other node; two pieces
        // on one bone count once.
        EXPECT_EQ(dressed, kBones);
        EXPECT_EQ(s->GetNode()->ChildCount(), 0u);
    }
    EXPECT_TRUE(Shows(*skins[0]));
    for (size_t i = 1; i < skins.size(); ++i) EXPECT_TRUE(Hidden(*skins[i])) << skins[i]->GetNode()->Name();
}

TEST_F(ShippedSkins, PuttingOneOnShowsExactlyItWithItsTrailColourAndEffect) {
    const std::vector<Skin*> skins = Skins();
    std::vector<TrailRenderer*> trails;
    hero->GetComponentsInChildren<TrailRenderer>(trails, true);
    ASSERT_EQ(trails.size(), 3u);  // both hands and the body
    // Taken before the first skin goes on: a skin changes the red, green and blue of the start
    // colour, while each trail keeps its own alpha.
    std::vector<float> alphas;
    for (TrailRenderer* tr : trails) alphas.push_back(tr->m_startColor.w);

    int withEffect = 0;
    for (Skin* worn : skins) {
        SCOPED_TRACE(worn->GetNode()->Name());
        Skin::EnableSkin(*worn);
        for (Skin* s : skins) {
            EXPECT_EQ(Shows(*s), s == worn) << s->GetNode()->Name();
            EXPECT_EQ(Hidden(*s), s != worn) << s->GetNode()->Name();
            if (Node* fx = s->m_AdditionalEffect.Get()) {
                EXPECT_EQ(fx->ActiveInHierarchy(), s == worn);
            }
        }
        withEffect += worn->m_AdditionalEffect ? 1 : 0;
        for (size_t i = 0; i < trails.size(); ++i) {
            EXPECT_EQ(glm::vec3(trails[i]->m_startColor), glm::vec3(worn->m_trailColor));
            EXPECT_EQ(glm::vec3(trails[i]->m_endColor), glm::vec3(worn->m_trailEndColor));
            EXPECT_FLOAT_EQ(trails[i]->m_startColor.w, alphas[i]);
        }
    }
    EXPECT_GE(withEffect, 3) << "the later skins carry an extra effect";
}

TEST(ShippedCatalogue, PricesRiseAndEverySkinHasItsOwnModelAndPicture) {
    TestEngine t(false);
    t.engine().LoadScene(TestEngine::AssetsDir() + "/scenes/main.json");
    SkinBase& base = SkinBase::Instance();
    // The name shows that Instance found the scene's own catalogue and not an empty one it made
    // itself.
    EXPECT_EQ(base.GetNode()->Name(), "Skins");
    ASSERT_GE(base.GetNumItems(), 7);
    std::set<const Node*> models;
    std::set<std::string> pictures;
    for (int i = 0; i < base.GetNumItems(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GT(base.GetItemPriceFull(i), base.GetItemPriceFull(i - 1));
        }
        const Node* model = base.GetItemPref(i);
        ASSERT_NE(model, nullptr);
        models.insert(model);
        const Skin* skin = model->GetComponent<Skin>();
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->GetSprite().IsSet());
        const TextureHandle& picture = skin->GetSprite().texture;
        pictures.insert(picture->path);
        EXPECT_GE(picture->width, 128) << picture->path << " is missing or too small";
        EXPECT_EQ(picture->width, picture->height) << picture->path;
    }
    // Sets drop duplicates, so a model or picture shared by two skins leaves the count short.
    EXPECT_EQ(models.size(), static_cast<size_t>(base.GetNumItems()));
    EXPECT_EQ(pictures.size(), static_cast<size_t>(base.GetNumItems()));
}

}  // namespace
