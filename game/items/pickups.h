#pragma once
// Pickups lying in the world: the hero walks over one and takes it. AddItemC puts an
// item or a piece of equipment into the hero's bags (a full bag leaves it lying);
// AddCashC adds a random amount of cash (never refused). Both make their own collider a
// trigger volume, remove themselves after `duration` seconds of game time when nobody
// takes them (0 or less: never), and on pickup show a pop-up and remove the whole
// pickup (`master`: the one scene data names, else its hierarchy's root). A pickup pays
// once, however many of the hero's colliders touch it in its last frame.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/types.h"

namespace eng {
class Collider;
}

namespace game {

// The steps both pickups share.
class Pickup : public eng::Component {
public:
    float duration = 30;                 // seconds before an untouched pickup is removed
    eng::Ref<eng::GameObject> master;    // removed on pickup or timeout; unset: the root, taken on the first frame
    eng::TemplateRef popup;              // carries DamagePopupC; unset: no pop-up

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

protected:
    virtual void Take(eng::GameObject& hero) = 0;
    // Shows `text` in a pop-up at the pickup and removes the pickup.
    void Finish(const std::string& text);
    bool taken_ = false;  // paid; removed at the end of the frame
    template <class T>
    static void ReflectShared(eng::Reflector<T>& r) {
        ENG_FIELDS(r, duration, master, popup);
    }
};

class AddItemC : public Pickup {
public:
    int itemID = 0;
    int itemQuantity = 1;
    std::string textPopup;  // empty: no pop-up
    ItType itemType = ItType::Usable;

    // Puts the goods into `other`'s bags (it must carry InventoryC).
    void AddItemToPlayer(eng::Ref<eng::GameObject> other);

    static void Reflect(eng::Reflector<AddItemC>& r);

private:
    void Take(eng::GameObject& hero) override { AddItemToPlayer(&hero); }
};

class AddCashC : public Pickup {
public:
    int cashMin = 10;
    int cashMax = 50;  // excluded: the amount is cashMin .. cashMax - 1

    void AddCashToPlayer(eng::Ref<eng::GameObject> other);

    static void Reflect(eng::Reflector<AddCashC>& r);

private:
    void Take(eng::GameObject& hero) override { AddCashToPlayer(&hero); }
    std::string text_;
};

}  // namespace game
