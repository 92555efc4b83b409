#pragma once
// A captive the hero frees for one step of a taken quest: E, the named message
// "Activate" (a click on the captive) or the on-screen button while the hero is in its
// volume. Freeing plays npcAnimation on npcModel, waits the clip's length + 0.3 s
// (0.3 s without a clip), spawns disappearEffect and removes the captive. Only a
// captive whose quest is in the hero's log is freed; it is freed once.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/talk_steps.h"

namespace eng {
class AnimationClip;
class Texture;
}  // namespace eng

namespace game {

class RescueQuestC : public eng::Component {
public:
    int questId = 1;
    eng::Ref<eng::GameObject> npcModel;              // carries the Animation that plays npcAnimation
    eng::AssetRef<eng::AnimationClip> npcAnimation;  // played when freed
    eng::TemplateRef disappearEffect;                // spawned when the captive vanishes
    eng::AssetRef<eng::Texture> button;              // the free button (when the hero has no prompt)
    eng::Ref<eng::GameObject> player;                // the hero
    bool enter = false;                              // the hero is in the volume
    bool clear = false;                              // already freed
    std::string caption = "Free the captive";        // the hero's prompt

    eng::Routine QuestEvent();
    void Activate();

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    static void Reflect(eng::Reflector<RescueQuestC>& r);

private:
    TalkSteps steps_;
};

}  // namespace game
