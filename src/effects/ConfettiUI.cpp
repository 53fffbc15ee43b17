/*
 * Gives each piece a random look, path and turn, then leaves the flight to effects queued on the
 * piece while OnUpdate works out its rotation from the time since the burst. m_pieces and m_turns
 * run in parallel, so entries must be added and removed in both together.
 */
#include "effects/ConfettiUI.h"

#include <cmath>

#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "effects/FxOpacity.h"
#include "effects/FxScale.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/render/RenderCodecs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGraphic.h"

// Called again while shown, it adds to the pieces already there and restarts the time they all
// share, so earlier pieces jump back to their unturned pose.
void ConfettiUI::Burst() {
    Node* self = GetNode();
    Node* tmpl = m_pieceTemplate.Get();
    Scene* scene = self->GetScene();
    if (!tmpl || !scene) return;
    m_burstAt = Engine::Get().GetClock().TimePrecise();
    for (int i = 0; i < m_count; ++i) {
        Node* piece = scene->Instantiate(*tmpl, self);
        piece->SetLocalPosition(glm::vec3(0.0f));
        // The integer Range has to leave out its upper bound, or the index would run past the
        // list.
        if (!m_colors.empty())
            if (UiGraphic* g = piece->GetComponent<UiGraphic>())
                g->color(m_colors[static_cast<size_t>(Random::Range(0, static_cast<int>(m_colors.size())))]);
        if (!m_sprites.empty())
            if (Image* img = piece->GetComponent<Image>())
                img->m_sprite = m_sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(m_sprites.size())))];
        m_pieces.emplace_back(piece);
        const float axis = Random::Range(0.0f, Math::Pi);
        // The tumble has a least speed so that no piece stays flat: with the default times the
        // shortest flight is 0.35 + 1.12 s, and 240 degrees a second turns it about 353 degrees in
        // that.
        m_turns.push_back({Random::Range(-360.0f, 360.0f), Random::Range(240.0f, 720.0f) * (Random::Value() < 0.5f ? -1.0f : 1.0f),
                           glm::vec3(std::cos(axis), std::sin(axis), 0.0f)});

        // Out along a fan that opens upwards, then down with a little drift.
        const float angle = Random::Range(0.1f, Math::Pi - 0.1f);
        const float reach = Random::Range(0.45f, 1.0f);
        // The sine stays positive across the fan, so with the default spread each piece rises, by
        // 19 units at the least and 420 at the most.
        const glm::vec3 out(std::cos(angle) * m_spread.x * reach, std::sin(angle) * m_spread.y * reach, 0.0f);
        // An end point, not an offset: with the default fall, a piece that rose to 420 ends
        // between -35 and -230.
        const glm::vec3 down = out + glm::vec3(Random::Range(-80.0f, 80.0f), -m_fall * Random::Range(0.7f, 1.0f), 0.0f);
        const float fall = m_fallTime * Random::Range(0.8f, 1.2f);
        const glm::vec3 size(m_pieceSize, 1.0f);

        // Two pairs play in turn, pop with growth and then fall with fade. In each, the move lets
        // the second effect run beside it, and that one, being just as long, holds back what
        // follows. Faded pieces stay as nodes until OnDisable.
        EffectProc* proc = EffectProc::GetProc(piece);
        proc->AddEffect(std::make_unique<FxMoveTo>(out, true, m_burstTime, true));
        proc->AddEffect(std::make_unique<FxScale>(size * 0.3f, size, m_burstTime, false));
        proc->AddEffect(std::make_unique<FxMoveTo>(down, true, fall, true));
        proc->AddEffect(std::make_unique<FxOpacity>(1.0f, 0.0f, fall, false));
    }
}

void ConfettiUI::OnEnable() { Burst(); }

void ConfettiUI::OnUpdate() {
    // Subtracted in double before narrowing, so the angles stay smooth however long the game has
    // run.
    const float t = static_cast<float>(Engine::Get().GetClock().TimePrecise() - m_burstAt);
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (Node* p = m_pieces[i].Get()) {
            // Pieces that are gone are skipped, not removed, which keeps the two lists' indices
            // matched.
            const Turn& turn = m_turns[i];
            // The right-hand rotation applies first: the piece tumbles about its axis, then the
            // spin turns the result, axis included. Swapped, the tumble axis would stay fixed in
            // the picture.
            p->SetLocalRotation(glm::angleAxis(glm::radians(turn.spin * t), glm::vec3(0.0f, 0.0f, 1.0f)) *
                                glm::angleAxis(glm::radians(turn.tumble * t), turn.axis));
        }
}

// The pieces are children of this object, so any left here would show again beside the next burst.
void ConfettiUI::OnDisable() {
    if (Scene* scene = GetNode()->GetScene())
        for (const Ref<Node>& piece : m_pieces)
            if (Node* p = piece.Get()) scene->Destroy(p);
    m_pieces.clear();
    m_turns.clear();
}

void ConfettiUI::RegisterType() {
    TypeRegistry::Instance()
        .Register<ConfettiUI>("ConfettiUI")
        .Field("m_pieceTemplate", &ConfettiUI::m_pieceTemplate)
        .Field("m_count", &ConfettiUI::m_count)
        .Field("m_colors", &ConfettiUI::m_colors)
        .Field("m_sprites", &ConfettiUI::m_sprites)
        .Field("m_pieceSize", &ConfettiUI::m_pieceSize)
        .Field("m_spread", &ConfettiUI::m_spread)
        .Field("m_fall", &ConfettiUI::m_fall)
        .Field("m_burstTime", &ConfettiUI::m_burstTime)
        .Field("m_fallTime", &ConfettiUI::m_fallTime);
}
