#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// A component with a list of references, as moving platforms and the level manager have.
class ListHolder : public Component {
public:
    std::vector<Ref<Node>> m_list;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        TypeRegistry::Instance().Register<ListHolder>("ListHolder").Field("m_list", &ListHolder::m_list);
        templates.SetAssetsDir(dir);
        fs::create_directories(dir + "/prefabs");
    }
    ~SceneLoaderTest() override { fs::remove_all(dir); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir + "/" + file) << text; }
    // A chain of `depth` nodes, one inside the other, with `inner` as the innermost's child list.
    static std::string Chain(int depth, const std::string& inner) {
        std::string s = inner;
        for (int i = 0; i < depth; ++i) s = "[{\"name\": \"n" + std::to_string(i) + "\", \"children\": " + s + "}]";
        return s;
    }

    TestEngine t{false};
    const std::string dir = TestEngine::MakeTempDir("loader");
    TemplateStore templates;
};

// Set in the node's components and again in its override, the list is read
// twice; the references of the first read must not land in the freed list.
TEST_F(SceneLoaderTest, AListOfReferencesSetTwiceOnAPrefabInstanceKeepsTheOverride) {
    Write("prefabs/holder.json", R"({"root": {"name": "Holder"}})");
    const auto nodes = SceneLoader(templates).BuildText(R"({"nodes": [
        {"name": "A"}, {"name": "B"},
        {"name": "Mover", "prefab": "prefabs/holder.json",
         "components": [{"type": "ListHolder", "m_list": ["A", "B", "A", "B"]}],
         "override": {"": {"ListHolder": {"m_list": ["B"]}}}}]})", "scene.json");
    const ListHolder* holder = nodes[2]->GetComponent<ListHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->m_list.size(), 1u);
    EXPECT_EQ(holder->m_list[0].Get(), nodes[1].get());
}

// Prefab copies count toward the depth: a prefab of 20 levels under 13 more is too deep.
TEST_F(SceneLoaderTest, NodesNestedDeeperThanTheLimitThroughPrefabsStopTheLoad) {
    Write("prefabs/deep.json", "{\"root\": {\"name\": \"top\", \"children\": " + Chain(19, "[]") + "}}");
    Write("prefabs/fits.json", "{\"root\": {\"name\": \"top\", \"children\": " + Chain(11, "[{\"prefab\": \"prefabs/deep.json\"}]") + "}}");
    EXPECT_NO_THROW(SceneLoader(templates).BuildText(R"({"nodes": [{"prefab": "prefabs/fits.json"}]})", "fits.json"));
    Write("prefabs/over.json", "{\"root\": {\"name\": \"top\", \"children\": " + Chain(13, "[{\"prefab\": \"prefabs/deep.json\"}]") + "}}");
    try {
        SceneLoader(templates).BuildText(R"({"nodes": [{"prefab": "prefabs/over.json"}]})", "over.json");
        ADD_FAILURE() << "34 levels of nodes loaded";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("prefabs/over.json"), std::string::npos) << what;
        EXPECT_NE(what.find("field \"prefab\""), std::string::npos) << what;
        EXPECT_NE(what.find("deeper than 32 levels"), std::string::npos) << what;
    }
}

}  // namespace
