/*
 * Keeps the single object the hero can interact with, and builds the prompt text for it on demand.
 * Objects go through OfferInteraction and WithdrawInteraction, which find the hero's
 * InteractionPrompt and change its activator. Each change invalidates the cached text before
 * ShowPrompt runs.
 */
#include "game/core/interaction.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/types.h"

namespace game {

void InteractionPrompt::GetActivator(eng::Ref<eng::GameObject> obj, const std::string& msg, const std::string& btn) {
    // While a mount holds the prompt every offer is refused, even a new caption from the mount
    // itself; it has to withdraw first.
    if (eng::GameObject* current = actvateObj.get(); current && current->CompareTag(tags::kMount)) return;
    actvateObj = obj;
    actvateMsg = msg;
    buttonText = btn;
    glyphsVersion_ = -1;
    ShowPrompt();
}

void InteractionPrompt::RemoveActivator(eng::Ref<eng::GameObject> obj) {
    // A null `obj` is turned away before the comparison, where it could equal an empty activator.
    if (!obj || obj != actvateObj) return;
    actvateObj.Reset();
    actvateMsg.clear();
    buttonText.clear();
    glyphsVersion_ = -1;
    ShowPrompt();
}

const std::string& InteractionPrompt::prompt() const {
    const eng::World* world = eng::World::CurrentOrNull();
    const eng::Input* input = world ? world->FindSystem<eng::Input>() : nullptr;
    const int version = input ? input->glyphsVersion() : 0;
    // The text is rebuilt only after a change of activator (version -1) or of the input's glyphs.
    if (version == glyphsVersion_) return prompt_;
    glyphsVersion_ = version;
    prompt_.clear();
    if (!actvateObj) return prompt_;
    const std::string glyph = input ? input->Glyph("e", input->lastDevice()) : std::string();
    const std::string_view key = glyph.empty() ? std::string_view("E") : std::string_view(glyph);
    prompt_.append("[").append(key).append("] ").append(buttonText);
    return prompt_;
}

bool InteractionPrompt::SendToActivator() const {
    eng::GameObject* target = actvateObj.get();
    if (!target || actvateMsg.empty()) return false;
    target->SendMessage(actvateMsg);
    return true;
}

InteractionPrompt* PromptOf(eng::GameObject& hero) {
    // InteractionPrompt is not itself a Component, so it is found by casting each component across
    // to it.
    for (const auto& c : hero.components())
        if (auto* p = dynamic_cast<InteractionPrompt*>(c.get())) return p;
    return nullptr;
}

void OfferInteraction(eng::GameObject& hero, eng::GameObject& obj, const std::string& message,
                      const std::string& caption) {
    if (InteractionPrompt* p = PromptOf(hero)) p->GetActivator(&obj, message, caption);
}

void WithdrawInteraction(eng::GameObject& hero, eng::GameObject& obj) {
    if (InteractionPrompt* p = PromptOf(hero)) p->RemoveActivator(&obj);
}

}  // namespace game
