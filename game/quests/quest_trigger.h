#pragma once
// A quest trigger chains givers into a sequence: one volume and one talk stand for the
// whole chain, and each talk goes to the giver in charge (the first whose quest is not
// yet cleared). QuestTriggerC drives QuestClientC givers, QuestTriggerS QuestClientS
// givers; they are one machine. A chain with no givers logs one line and does nothing.
// Its talk is taken through the hero's prompt, then by E or Return while the giver's
// page is open (TalkSteps::KeyStep).
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/talk_box.h"
#include "game/core/talk_steps.h"

namespace eng {
class Texture;
}

namespace game {

class QuestClient;

class QuestTrigger : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> questClients = std::vector<eng::Ref<eng::GameObject>>(2);  // the chain
    int questStep = 0;                                   // index of the giver in charge
    bool enter = false;                                  // the hero is in the volume
    eng::AssetRef<eng::Texture> button, accept, reject;  // carried for scene data
    eng::AssetRef<eng::Texture> talk;                    // the talk button's picture (when the hero has no prompt)
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> questData;  // taken from the giver in charge
    std::string caption = "Talk";         // the prompt's caption

    void Talk();
    void Activate();
    void CheckQuestSequence();
    // The giver in charge, or null (an empty chain, or a giver of the other kind).
    QuestClient* InCharge() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;

protected:
    // Which givers this trigger drives.
    virtual QuestClient* ClientOf(eng::GameObject& obj) const = 0;
    template <class T>
    static void ReflectTrigger(eng::Reflector<T>& r);

private:
    bool Usable();  // logs once when the chain is empty
    bool complained_ = false;
    TalkSteps steps_;  // its steps and offer; the giver in charge holds the pause
    TalkBox box_;
};

class QuestTriggerC : public QuestTrigger {
public:
    static void Reflect(eng::Reflector<QuestTriggerC>& r);

protected:
    QuestClient* ClientOf(eng::GameObject& obj) const override;
};

class QuestTriggerS : public QuestTrigger {
public:
    static void Reflect(eng::Reflector<QuestTriggerS>& r);

protected:
    QuestClient* ClientOf(eng::GameObject& obj) const override;
};

}  // namespace game
