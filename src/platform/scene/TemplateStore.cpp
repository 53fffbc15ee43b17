/*
 * Loads prefab files into template nodes on first request and keeps them by file name under an
 * inactive holder node. Get builds through a SceneLoader that is handed this store, so a prefab
 * loaded on the way comes back through Get and meets the same m_loading check.
 */
#include "platform/scene/TemplateStore.h"

#include <algorithm>

#include "platform/physics/MeshCollider.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"

TemplateStore::TemplateStore() : m_holder(std::make_unique<Node>("<templates>")) { m_holder->SetActive(false); }

TemplateStore::~TemplateStore() = default;

void TemplateStore::Clear() {
    m_templates.clear();
    m_trees.clear();
    m_holder = std::make_unique<Node>("<templates>");
    m_holder->SetActive(false);
}

Node& TemplateStore::Get(const std::string& file) {
    auto it = m_templates.find(file);
    if (it != m_templates.end()) return *it->second;
    if (std::find(m_loading.begin(), m_loading.end(), file) != m_loading.end())
        throw DataError(file + ": the prefab contains itself");
    m_loading.push_back(file);
    // Takes the name off on a throw too, so a failed load can be tried again.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{m_loading};
    const std::string full = m_assetsDir.empty() ? file : m_assetsDir + "/" + file;
    SceneLoader loader(*this);
    Node* root = m_holder->AddChild(loader.BuildPrefab(full));
    m_templates[file] = root;
    MeshCollider::TreesUnder(*root, m_trees);
    return *root;
}
