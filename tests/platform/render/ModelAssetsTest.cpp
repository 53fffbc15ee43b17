/*
 * Loads the game's own model prefabs and two of its scenes, to catch assets that no longer fit the
 * code. Prefabs are instantiated and each renderer's mesh is inspected. The scenes are loaded,
 * checked for the nodes and components they rely on, and then run for some frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkyRenderer.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

TEST(ModelAssets, EveryModelPrefabLoadsWithDrawableMeshes) {
    TestEngine t(false);
    int prefabs = 0;
    for (const auto& entry : fs::directory_iterator(TestEngine::AssetsDir() + "/prefabs/models")) {
        const std::string rel = "prefabs/models/" + entry.path().filename().string();
        Node* n = nullptr;
        // Asserted rather than expected, since the lines below use n and a failed load would leave
        // it null.
        ASSERT_NO_THROW(n = t.scene().Instantiate(t.engine().Templates().Get(rel))) << rel;
        std::vector<MeshRenderer*> renderers;
        n->GetComponentsInChildren<MeshRenderer>(renderers, true);
        EXPECT_FALSE(renderers.empty()) << rel;
        for (MeshRenderer* r : renderers) {
            // The mesh is looked up on the renderer's own node, so a filter on a parent or child
            // would not do.
            const MeshFilter* f = r->GetNode()->GetComponent<MeshFilter>();
            ASSERT_NE(f, nullptr) << rel << " " << r->GetNode()->Path();
            ASSERT_NE(f->Mesh(), nullptr) << rel;
            EXPECT_FALSE(f->Mesh()->indices.empty()) << rel;
        }
        ++prefabs;
    }
    EXPECT_GE(prefabs, 10);
}

TEST(ModelAssets, TheShowcaseHasACameraWithASkyAndRunsHeadless) {
    TestEngine t(false);
    t.engine().LoadScene(TestEngine::AssetsDir() + "/scenes/showcase.json");
    const Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const SkyRenderer* sky = cam->GetNode()->GetComponent<SkyRenderer>();
    ASSERT_NE(sky, nullptr);
    // A gradient needs at least two keys to change colour from one end to the other.
    EXPECT_GE(sky->m_gradient.keys.size(), 2u);
    EXPECT_NE(t.scene().FindByPath("Hero/Body/Head"), nullptr);
    // Nothing is checked afterwards: the test passes if the frames run through without a crash or
    // an exception.
    t.Frames(120);
}

TEST(ModelAssets, TheGalleryLoadsAndRunsHeadless) {
    TestEngine t(false);
    t.engine().LoadScene(TestEngine::AssetsDir() + "/scenes/gallery.json");
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_NE(t.scene().FindByPath("Platform"), nullptr);
    t.Frames(10);
}
