/*
 * Reads the skin catalogue from data and keeps the unlock progress in Stats. The object caches no
 * progress: each query reads the stored index and coins again, so a change in Stats shows at once.
 * SpendItem moves the progress on, and EnableSkin passes the last unlocked skin to Skin, which
 * does the switching.
 */
#include "skins/SkinBase.h"

#include <algorithm>

#include "data/Stats.h"
#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "skins/Skin.h"

// In data: {"_model": "path/to/skin", "_price": 250}; the model must carry a Skin.
template <>
struct FieldCodec<SkinItem> {
    static void Read(SkinItem& v, const nlohmann::json& j, FieldReader& r) {
        detail::Expect(j.is_object(), "{\"_model\": path, \"_price\": crystals}", j);
        for (const auto& [key, value] : j.items()) {
            // Keys that begin with "//" serve as comments in the data.
            if (key.rfind("//", 0) == 0) continue;
            if (key == "_price") {
                FieldCodec<int>::Read(v._price, value, r);
                if (v._price < 0) FieldReader::Fail("_price: a price cannot be negative");
            } else if (key == "_model") {
                detail::Expect(value.is_string(), "_model: a path string", value);
                SkinItem* out = &v;
                const std::string path = value.get<std::string>();
                // The node is resolved later, so the check for a Skin waits in the callback. The
                // item must stay at the same address until then, as the callback writes through a
                // pointer to it.
                r.DeferNode(path, [out, path](Node* n) {
                    if (!n->GetComponent<Skin>()) FieldReader::Fail("_model: \"" + path + "\" has no Skin");
                    out->_model = Ref<Node>(n);
                });
            } else {
                FieldReader::Fail("unknown key \"" + key + "\" of a skin item");
            }
        }
        if (!j.contains("_model")) FieldReader::Fail("a skin item needs its \"_model\"");
    }
    static void Remap(SkinItem& v, const RemapTable& t) { FieldCodec<Ref<Node>>::Remap(v._model, t); }
};

namespace {
int Stored(const char* key) { return Stats::Instance().GetParamInt(key, 0); }
}  // namespace

int SkinBase::GetLastOpened() const {
    const int stored = Stored(kUnlockedKey);
    // With 5 skins a stored 7 reads as 4. The inner max keeps the upper bound at 0 for an empty
    // catalogue, since clamp needs low <= high.
    return std::clamp(stored, 0, std::max(GetNumItems() - 1, 0));
}

Node* SkinBase::GetItemPref(int i) const {
    if (i < 0 || i >= GetNumItems()) return nullptr;
    return m_skinItems[static_cast<size_t>(i)]._model.Get();
}

int SkinBase::GetItemPriceFull(int i) const {
    if (i < 0 || i >= GetNumItems()) return 0;
    return m_skinItems[static_cast<size_t>(i)]._price;
}

// Meaningful for the next locked skin, as the stored coins belong to that one: price 250 with 100
// paid leaves 150.
int SkinBase::GetItemPriceCurr(int i) const { return GetItemPriceFull(i) - GetPaid(); }

int SkinBase::GetPaid() const { return Stored(kCoinsKey); }

SkinItem SkinBase::GetCloseSkinItem() const {
    if (!HasClosedSkin()) return SkinItem{};
    return m_skinItems[static_cast<size_t>(GetLastClosed())];
}

bool SkinBase::SpendItem(int coins) {
    // With nothing left to unlock a payment would move the index past the end.
    if (!HasClosedSkin()) return false;
    // Taken before anything is written, because storing the unlock moves GetLastClosed on to the
    // following skin.
    const int next = GetLastClosed();
    const int price = GetItemPriceFull(next);
    // The payment and the unlock it completes are one save: never the crystals gone and the skin still shut.
    Prefs::Transaction together(Engine::Get().GetPrefs());
    const int paid = Stats::Instance().ParamIncInt(kCoinsKey, coins);
    // With price 250 and 200 already paid, 80 more makes 280: the skin opens, the coins go back to
    // 0 and the 30 over are lost. With 30 more the total is 230 and stays stored.
    if (paid < price) return false;
    Stats& stats = Stats::Instance();
    stats.SetParam(kCoinsKey, 0);
    stats.SetParam(kUnlockedKey, next);
    return true;
}

void SkinBase::EnableSkin() {
    Node* model = GetItemPref(GetLastOpened());
    if (!model) return;
    if (Skin* skin = model->GetComponent<Skin>()) Skin::EnableSkin(*skin);
}

void SkinBase::RegisterType() {
    TypeRegistry::Instance().Register<SkinBase>("SkinBase").Field("m_skinItems", &SkinBase::m_skinItems);
}
