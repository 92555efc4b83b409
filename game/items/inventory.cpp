/*
 * Keeps the hero's item bag, equipment bag, worn pieces and cash consistent, and draws them in an
 * immediate-mode window. Both bags are arrays of identifiers in which 0 marks an empty slot; item
 * quantities run parallel to the identifiers, so the two are moved and cleared together. Worn
 * pieces change through EquipItem and UnEquip, which settle the bag and the visible model or
 * costume and have SetEquipmentStatus rebuild the bonuses from the worn identifiers. Start checks
 * the identifiers before anything is derived from them, and Reload repeats that after a record is
 * read. The window pages call the same public operations as other code.
 */
#include "game/items/inventory.h"

#include <climits>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/mouse_move.h"
#include "game/control/player_animation.h"
#include "game/core/checked_id.h"
#include "game/core/hero_record.h"
#include "game/core/types.h"
#include "game/items/item_data.h"

namespace game {

namespace {

constexpr int kWindowId = 1;
constexpr int kNotFound = 50;  // added to a bag's length when an identifier is absent
constexpr int kFirstCostume = 11, kCostumeCount = 10;
constexpr const char* kPageCaptions[3] = {"1", "2", "3"};

// Adds without passing the largest int (quantities and cash never wrap negative).
int SaturatingAdd(int a, int b) {
    // The sum is formed in a wider type, so it cannot overflow before the clamp: INT_MAX + 1 comes
    // back as INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// The result is a usable index only while it is below the bag's length: a 15-slot bag without the
// identifier gives 65. RemoveItem and RemoveEquipment test for that before they index.
int FindSlot(const std::vector<int>& bag, int id, eng::World& world) {
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i] == id) return int(i);
    world.log.Info("No Item");
    return int(bag.size()) + kNotFound;
}

// Moves each later non-empty slot into the first empty one, keeping the order.
void Pack(std::vector<int>& bag, std::vector<int>* quantity) {
    // With {0, 3, 0, 5} the first pass pulls 3 forward, giving {3, 0, 0, 5}, the second pulls 5,
    // giving {3, 5, 0, 0}, and the rest find nothing to move. `quantity`, when given, must be at
    // least as long as the bag, which is why AutoSortItem resizes it first.
    for (size_t i = 0; i < bag.size(); ++i) {
        if (bag[i] != 0) continue;
        for (size_t j = i + 1; j < bag.size(); ++j) {
            if (bag[j] <= 0) continue;
            bag[i] = bag[j];
            bag[j] = 0;
            if (quantity) {
                (*quantity)[i] = (*quantity)[j];
                (*quantity)[j] = 0;
            }
            // One piece fills one gap; the slot it left becomes a gap for a later pass of the
            // outer loop.
            break;
        }
    }
}

// The animator a state-machine hero's weapon type goes to.
eng::Animator* HeroAnimator(eng::GameObject& hero) {
    // The attack trigger's model is preferred, then the status component's, then the hero object
    // itself. The result is null when the chosen object has no Animator, so the caller tests it.
    eng::GameObject* model = nullptr;
    if (auto* attack = hero.GetComponent<AttackTriggerC>()) model = attack->mainModel.get();
    if (!model)
        if (auto* s = hero.GetComponent<StatusC>()) model = s->mainModel.get();
    return (model ? model : &hero)->GetComponent<eng::Animator>();
}

// SetWeaponType of either state-machine controller; without an idle clip only the
// weapon type changes and the current state plays on.
template <class Controller>
void SetWeaponType(Controller& c, eng::GameObject& hero, const Equip& r) {
    if (r.idleAnimation) {
        c.SetWeaponType(r.weaponType, r.idleAnimation->name);
    } else if (eng::Animator* a = HeroAnimator(hero)) {
        a->SetInteger("weaponType", r.weaponType);
    }
}

// The combo step shared by the clip heroes: the weapon's combo (counter back to 0) on
// layer 15 when `legacy`, and its timings.
void CopyCombo(AttackTriggerC& attack, const Equip& r, bool legacy) {
    // Armour, or a weapon whose first combo clip is unset, leaves both the current combo and the
    // timings untouched.
    if (r.attackCombo.empty() || !r.attackCombo[0] || r.EquipmentType != EqType::Weapon) return;
    attack.attackCombo = r.attackCombo;
    attack.c = 0;
    if (legacy) {
        eng::GameObject* model = attack.mainModel ? attack.mainModel.get() : &attack.gameObject();
        if (auto* anim = model->GetComponent<eng::Animation>())
            for (const auto& clip : attack.attackCombo)
                if (clip) anim->State(*clip).layer = 15;
    }
    attack.whileAttack = r.whileAttack;
    attack.attackSpeed = r.attackSpeed;
    attack.atkDelay1 = r.attackDelay;
}

// An unset clip keeps the target, so a weapon without a jump clip, for example, leaves the
// previous jump clip in use.
void Replace(eng::AssetRef<eng::AnimationClip>& target, const eng::AssetRef<eng::AnimationClip>& clip) {
    if (clip) target = clip;
}

}  // namespace

// ---- lookups ------------------------------------------------------------------------------

ItemDataC* InventoryC::Database() const {
    eng::GameObject* db = database.get();
    return db ? db->GetComponent<ItemDataC>() : nullptr;
}

// An unset `player` is filled with this object on first use, so the reference stays valid for
// later calls and for code that reads the field.
eng::GameObject& InventoryC::Hero() {
    if (!player) player = &gameObject();
    return *player;
}

StatusC* InventoryC::HeroStatus() { return Hero().GetComponent<StatusC>(); }

// `k` is not range-checked and must be 1 to 10, since k - 1 indexes the table directly.
eng::Ref<eng::GameObject>& InventoryC::Costume(int k) {
    eng::Ref<eng::GameObject>* costumes[kCostumeCount] = {&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10};
    return *costumes[k - 1];
}

// Without a database there is nothing to check against, so the arrays stay exactly as they were
// loaded.
void InventoryC::CheckIdentifiers() {
    ItemDataC* db = Database();
    if (!db) {
        world().log.Warning("The inventory has no item database");
        return;
    }
    constexpr const char* kSource = "the inventory";
    // Must come before the loop, which indexes quantities by item slot; added entries start at 0
    // and surplus ones are dropped.
    itemQuantity.resize(itemSlot.size(), 0);
    for (size_t i = 0; i < itemSlot.size(); ++i) {
        itemSlot[i] = CheckedIndex(world(), "item", kSource, itemSlot[i], db->usableItem.size());
        // Keeps the rule that an empty slot has quantity 0, also for an identifier rejected on the
        // line before.
        if (itemSlot[i] == 0) itemQuantity[i] = 0;
    }
    for (int& id : equipment) id = CheckedIndex(world(), "equipment", kSource, id, db->equipment.size());
    weaponEquip = CheckedIndex(world(), "equipment", kSource, weaponEquip, db->equipment.size());
    armorEquip = CheckedIndex(world(), "equipment", kSource, armorEquip, db->equipment.size());
}

void InventoryC::AddRecordRows(HeroRecord& record) {
    record.Int("Cash", RecordForms::Both, Member(&InventoryC::cash));
    record.IntArray("Item", RecordForms::Both, MemberArray(&InventoryC::itemSlot));
    record.IntArray("ItemQty", RecordForms::Both, MemberArray(&InventoryC::itemQuantity));
    record.IntArray("Equipm", RecordForms::Both, MemberArray(&InventoryC::equipment));
    record.Int("WeaEquip", RecordForms::Both, Member(&InventoryC::weaponEquip));
    record.Int("ArmoEquip", RecordForms::Both, Member(&InventoryC::armorEquip));
    // The rows fill only the plain members. Models, costume and bonuses are derived from them, so
    // they are rebuilt once reading is done. The function is static, hence the lookup on the hero
    // passed in.
    record.AfterRead([](eng::GameObject& hero, RecordPurpose) {
        if (InventoryC* inv = hero.GetComponent<InventoryC>()) inv->Reload();
    });
}

void InventoryC::Reload() {
    CheckIdentifiers();
    // The worn weapon is cleared first so that EquipItem sees empty hands. Otherwise it would put
    // the saved weapon into the bag as the piece worn before, making a second copy, or refuse the
    // call when the bag is full.
    const int saved = std::exchange(weaponEquip, 0);
    // The slot lies beyond the bag, 17 for a bag of 12, so EquipItem takes nothing out of it.
    if (saved != 0) EquipItem(saved, int(equipment.size()) + 5);
    else RemoveWeaponMesh();
    // The body and the bonuses follow the loaded armour at once, not at the next change.
    ApplyCostume(armorEquip);
    // Needed for a hero loaded with bare hands, where EquipItem did not run. After a weapon it is
    // a repeat, which counts no bonus twice because the sums restart at zero.
    SetEquipmentStatus();
}

// ---- bags ---------------------------------------------------------------------------------

bool InventoryC::AddItem(int id, int quan) {
    // Only true means the bag was full; false covers an added item as well as ignored input.
    if (id <= 0 || quan <= 0) return false;
    // Without a database the identifier cannot be checked and is accepted as given.
    if (ItemDataC* db = Database(); db && CheckedIndex(world(), "item", "AddItem", id, db->usableItem.size()) == 0)
        return false;
    itemQuantity.resize(itemSlot.size(), 0);
    // One pass looks for a matching stack and for a gap, so a gap in front of a stack wins: adding
    // 7 to {0, 7} starts a second stack in slot 0. UseItem and RemoveItem pack the bag afterwards,
    // which keeps such gaps from forming there.
    for (size_t i = 0; i < itemSlot.size(); ++i) {
        if (itemSlot[i] == id) {
            itemQuantity[i] = SaturatingAdd(itemQuantity[i], quan);
            return false;
        }
        if (itemSlot[i] == 0) {
            itemSlot[i] = id;
            itemQuantity[i] = quan;
            return false;
        }
    }
    world().log.Info("Full");
    return true;
}

bool InventoryC::AddEquipment(int id) {
    if (id <= 0) return false;
    if (ItemDataC* db = Database(); db && CheckedIndex(world(), "equipment", "AddEquipment", id, db->equipment.size()) == 0)
        return false;
    for (int& slot : equipment) {
        if (slot == 0) {
            slot = id;
            return false;
        }
    }
    world().log.Info("Full");
    return true;
}

// A negative amount subtracts. Only the int limits bound the result, so code that spends must
// compare with `cash` beforehand.
void InventoryC::AddCash(int amount) { cash = SaturatingAdd(cash, amount); }

int InventoryC::FindItemSlot(int id) const { return FindSlot(itemSlot, id, world()); }

int InventoryC::FindEquipmentSlot(int id) const { return FindSlot(equipment, id, world()); }

// With 5 held, taking 2 leaves 3 and keeps the slot, while taking 9 gives -4 and empties it. Only
// the first stack of the item is touched.
bool InventoryC::RemoveItem(int id, int amount) {
    const int s = FindItemSlot(id);
    if (s >= int(itemSlot.size())) return false;
    itemQuantity.resize(itemSlot.size(), 0);
    const int held = itemQuantity[size_t(s)];
    if (held > 0) {
        itemQuantity[size_t(s)] = SaturatingAdd(held, -amount);
        if (itemQuantity[size_t(s)] > 0) return true;
    }
    // Also reached when the slot listed the item with quantity 0: the slot is cleared, but the
    // result is false because nothing was held.
    itemSlot[size_t(s)] = 0;
    itemQuantity[size_t(s)] = 0;
    AutoSortItem();
    return held > 0;
}

bool InventoryC::RemoveEquipment(int id) {
    const int s = FindEquipmentSlot(id);
    if (s >= int(equipment.size())) return false;
    equipment[size_t(s)] = 0;
    AutoSortEquipment();
    return true;
}

// For type 0 the first slot holding the item decides; quantities of a second stack are not added
// to it.
bool InventoryC::CheckItem(int id, int type, int qty) const {
    if (type == 0) {
        for (size_t i = 0; i < itemSlot.size(); ++i)
            if (itemSlot[i] == id) return i < itemQuantity.size() && qty <= itemQuantity[i];
        return false;
    }
    if (type == 1) {
        for (int slot : equipment)
            if (slot == id) return true;
    }
    return false;
}

void InventoryC::AutoSortItem() {
    itemQuantity.resize(itemSlot.size(), 0);
    Pack(itemSlot, &itemQuantity);
}

void InventoryC::AutoSortEquipment() { Pack(equipment, nullptr); }

bool InventoryC::HasFreeEquipmentSlot() const {
    for (int slot : equipment)
        if (slot == 0) return true;
    return false;
}

// ---- use and wear -------------------------------------------------------------------------

void InventoryC::UseItem(int slot) {
    ItemDataC* db = Database();
    if (!db || slot < 0 || size_t(slot) >= itemSlot.size()) return;
    itemQuantity.resize(itemSlot.size(), 0);
    const Usable& r = db->UsableAt(itemSlot[size_t(slot)]);
    if (r.unusable) return;
    // Only the effects depend on the status component; the unit is used up even when the hero has
    // none.
    if (StatusC* s = HeroStatus()) {
        s->Heal(r.hpRecover, r.mpRecover);
        s->atk = AddWrap(s->atk, r.atkPlus);
        s->def = AddWrap(s->def, r.defPlus);
        s->matk = AddWrap(s->matk, r.matkPlus);
        s->mdef = AddWrap(s->mdef, r.mdefPlus);
    }
    int& quantity = itemQuantity[size_t(slot)];
    quantity -= 1;
    if (quantity < 1) {
        itemSlot[size_t(slot)] = 0;
        quantity = 0;
    }
    // Packing comes last because it moves entries: afterwards `slot` and the `quantity` reference
    // may belong to a different item.
    AutoSortItem();
}

// The refusals all come before the first change, so a refused call leaves the bag and the worn
// pieces as they were. A slot inside the bag is cleared without being compared with `id`, so the
// caller must pass the slot that holds it.
void InventoryC::EquipItem(int id, int slot) {
    if (id == 0) return;
    ItemDataC* db = Database();
    if (!db) {
        world().log.Warning("The inventory has no item database");
        return;
    }
    if (CheckedIndex(world(), "equipment", "EquipItem", id, db->equipment.size()) == 0) return;
    const Equip& r = db->EquipAt(id);
    const bool fromBag = slot >= 0 && size_t(slot) < equipment.size();
    const int worn = r.EquipmentType == EqType::Weapon ? weaponEquip : armorEquip;
    // A piece taken from the bag needs no free slot, since the one it leaves can receive the worn
    // piece.
    if (!fromBag && worn != 0 && !HasFreeEquipmentSlot()) {
        world().log.Info("Full");  // the worn piece would have nowhere to go
        return;
    }
    eng::GameObject& hero = Hero();
    int prev = 0;
    if (r.EquipmentType == EqType::Weapon) {
        prev = std::exchange(weaponEquip, id);
        // A weapon without its own attack object keeps the one already set.
        if (r.attackPrefab)
            if (auto* attack = hero.GetComponent<AttackTriggerC>()) attack->attackPrefab = r.attackPrefab;
        if (auto* mouse = hero.GetComponent<CharacterMouseMoveC>()) mouse->targetApproachDistance = r.range;
        SwapWeaponModel(r);
    } else {
        prev = std::exchange(armorEquip, id);
        ApplyCostume(id);
    }
    // The slot is freed and the bag packed before the old piece returns. Wearing 7 from slot 1 of
    // {4, 7, 9} while 2 is worn gives {4, 0, 9}, then {4, 9, 0}, then {4, 9, 2}. Adding first
    // would fail on a full bag and lose the old piece.
    if (fromBag) equipment[size_t(slot)] = 0;
    AssignWeaponAnimation(id);
    SetEquipmentStatus();
    AutoSortEquipment();
    AddEquipment(prev);
}

// A record without a model, or a missing first holder, leaves what is in the hands unchanged.
void InventoryC::SwapWeaponModel(const Equip& r) {
    if (!r.model || weapon.empty() || !weapon[0]) return;
    for (size_t i = 0; i < weapon.size(); ++i) {
        eng::GameObject* holder = weapon[i].get();
        if (!holder) break;
        // Extra holders are hidden but stay in the list, so a later weapon with `assignAllWeapon`
        // can fill them again.
        if (i > 0 && !r.assignAllWeapon) {
            holder->SetActive(false);
            continue;
        }
        holder->SetActive(true);
        const eng::Transform& t = holder->transform();
        // The copy takes over the old holder's position, rotation and parent, so it sits in the
        // hand the same way.
        eng::GameObject* copy = world().Instantiate(r.model, t.position(), t.rotation(), t.parent());
        // When no copy is made, the old holder stays visible and listed.
        if (!copy) break;
        holder->SetActive(false);  // gone at the end of the frame; not drawn beside its successor
        world().Destroy(*holder);
        // The copy becomes the holder, so the next swap reads its place from it and then destroys
        // it.
        weapon[i] = copy;
    }
}

void InventoryC::ApplyCostume(int armorId) {
    const bool isCostume = armorId >= kFirstCostume && armorId < kFirstCostume + kCostumeCount;
    if (armorId != 0 && !isCostume) return;
    if (eng::GameObject* body = nude.get()) body->SetActive(armorId == 0);
    // Body k belongs to armour 10 + k, so armour 14 shows only the fourth. Armour 0 matches none
    // of them and hides all ten.
    for (int k = 1; k <= kCostumeCount; ++k)
        if (eng::GameObject* body = Costume(k).get()) body->SetActive(armorId == kFirstCostume - 1 + k);
}

void InventoryC::UnEquip(int id) {
    if (id == 0) return;
    ItemDataC* db = Database();
    if (!db) return;
    bool isWeapon = id == weaponEquip;
    // `id` only decides which kind comes off; the piece returned to the bag is the one worn. An
    // identifier that is not worn counts as a weapon only if its record has a model and the holder
    // list is not empty.
    if (!isWeapon && id != armorEquip) isWeapon = db->EquipAt(id).model && !weapon.empty();
    if (isWeapon) {
        // The piece goes into the bag before the worn identifier is cleared, so a full bag leaves
        // it on. With nothing worn, AddEquipment gets 0 and gives false, and the rest still runs.
        if (AddEquipment(weaponEquip)) return;
        weaponEquip = 0;
        if (auto* attack = Hero().GetComponent<AttackTriggerC>()) attack->attackPrefab = fistPrefab;
        RemoveWeaponMesh();
    } else {
        if (AddEquipment(armorEquip)) return;
        armorEquip = 0;
        ApplyCostume(0);
    }
    SetEquipmentStatus();
}

void InventoryC::RemoveWeaponMesh() {
    for (const auto& holder : weapon) {
        if (!holder) break;
        holder->SetActive(false);
    }
}

void InventoryC::SetEquipmentStatus() {
    StatusC* s = HeroStatus();
    ItemDataC* db = Database();
    if (!s || !db) return;
    // Starting from zero lets this run any number of times without bonuses piling up. addAtk,
    // addMatk and the two percentages are cleared but not refilled from equipment, so values other
    // code put there are lost.
    s->addAtk = s->addDef = s->addMatk = s->addMdef = 0;
    s->weaponAtk = s->weaponMatk = s->addHPpercent = s->addMPpercent = 0;
    // An unworn piece is looked up as identifier 0, so whatever that record holds is added too.
    for (const Equip* piece : {&db->EquipAt(weaponEquip), &db->EquipAt(armorEquip)}) {
        s->weaponAtk = AddWrap(s->weaponAtk, piece->attack);
        s->addDef = AddWrap(s->addDef, piece->defense);
        s->weaponMatk = AddWrap(s->weaponMatk, piece->magicAttack);
        s->addMdef = AddWrap(s->addMdef, piece->magicDefense);
    }
    s->CalculateStatus();
}

// The first controller found on the hero decides the path: mouse movement, then state machine,
// then clips. EquipItem calls this for armour as well, so the weapon-only steps test the type
// themselves.
void InventoryC::AssignWeaponAnimation(int id) {
    ItemDataC* db = Database();
    if (!db) return;
    const Equip& r = db->EquipAt(id);
    eng::GameObject& hero = Hero();
    auto* attack = hero.GetComponent<AttackTriggerC>();
    if (auto* mouse = hero.GetComponent<CharacterMouseMoveC>()) {
        const bool legacy = mouse->animationType == CharacterMouseMoveC::AnimMode::Legacy;
        if (attack) CopyCombo(*attack, r, legacy);
        // A state-machine hero has no clip set to fill, so only the weapon type is passed on, and
        // only for a weapon with a combo.
        if (!legacy) {
            if (r.EquipmentType == EqType::Weapon && !r.attackCombo.empty() && r.attackCombo[0])
                SetWeaponType(*mouse, hero, r);
            return;
        }
        Replace(mouse->legacyAnimationSet.idle, r.idleAnimation);
        Replace(mouse->legacyAnimationSet.run, r.runAnimation);
        // Runs after the clips are replaced, so it works on the new set.
        mouse->SetAnimationSpeed();
    } else if (auto* mecanim = hero.GetComponent<PlayerMecanimAnimationC>()) {
        if (r.EquipmentType != EqType::Weapon) return;
        // Unlike CopyCombo, this path takes the timings even when the weapon has no combo, and
        // below it replaces the combo even with an empty list.
        if (attack) {
            attack->whileAttack = r.whileAttack;
            attack->attackSpeed = r.attackSpeed;
            attack->atkDelay1 = r.attackDelay;
        }
        SetWeaponType(*mecanim, hero, r);
        if (attack) attack->attackCombo = r.attackCombo;
    } else if (auto* clips = hero.GetComponent<PlayerAnimationC>()) {
        if (attack) CopyCombo(*attack, r, true);
        Replace(clips->idle, r.idleAnimation);
        Replace(clips->run, r.runAnimation);
        Replace(clips->right, r.rightAnimation);
        Replace(clips->left, r.leftAnimation);
        Replace(clips->back, r.backAnimation);
        Replace(clips->jump, r.jumpAnimation);
        clips->AnimationSpeedSet();
    }
}

// ---- lifecycle ----------------------------------------------------------------------------

void InventoryC::Start() {
    Hero();
    originalRect = windowRect;
    // Identifiers are checked before the bonuses and costume are derived from them. The weapon
    // holders keep the models the scene gave them; only Reload equips the worn weapon anew.
    CheckIdentifiers();
    SetEquipmentStatus();
    ApplyCostume(armorEquip);
}

void InventoryC::Update() {
    // This flag gates the keys alone: OnGUI draws whenever `menu` is true, and OnOffMenu can be
    // called from elsewhere.
    if (!useLegacyUi) return;
    const eng::Input& in = world().Get<eng::Input>();
    if (in.GetKeyDown("i") || in.GetKeyDown("return") || in.GetKeyDown("enter")) OnOffMenu();
}

void InventoryC::OnOffMenu() {
    if (pause_.Toggle(world(), menu)) ResetPosition();
}

void InventoryC::ResetPosition() { ResetLostWindow(windowRect, originalRect); }

// ---- window -------------------------------------------------------------------------------

void InventoryC::OnGUI() {
    namespace gui = eng::gui;
    if (!menu) return;
    gui::Navigable();
    // Kept so that the skin can be put back at the end; otherwise this window's skin would carry
    // over into whatever is drawn next.
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    windowRect = gui::Window(kWindowId, windowRect, [this](int) {
        if (itemMenu) ItemPage();
        else if (equipMenu) EquipmentPage();
        gui::DragWindow();
    }, itemMenu ? "Items" : "Equipment");
    // Tested again because the X button inside the window may have closed the menu during this
    // very call.
    if (menu) {
        // Read after the window returned its new rectangle, so the two tabs on its left edge
        // follow a drag.
        const float x = windowRect.x, y = windowRect.y;
        if (gui::Button({x - 50, y + 105, 50, 100}, "Item")) {
            // The page is a slot offset and the two pages step differently, so switching starts
            // again at slot 0.
            page = 0;
            itemMenu = true;
            equipMenu = false;
        }
        if (gui::Button({x - 50, y + 225, 50, 100}, "Equip")) {
            page = 0;
            itemMenu = false;
            equipMenu = true;
        }
    }
    gui::SetSkin(&previous);
}

void InventoryC::CloseButton() {
    if (eng::gui::Button({390, 8, 70, 70}, "X")) OnOffMenu();
}

void InventoryC::PageButtons(int multiply) {
    namespace gui = eng::gui;
    // `page` holds the first slot, not a page number: a step of 5 gives 0, 5 and 10, a step of 4
    // gives 0, 4 and 8. The rows are drawn before these buttons, so a new page shows from the next
    // pass.
    for (int p = 0; p < 3; ++p)
        if (gui::Button({220 + 70 * float(p), 485, 50, 52}, kPageCaptions[p])) page = p * multiply;
    text_.assign("$ ").append(std::to_string(cash));
    gui::Label({20, 485, 150, 50}, text_, itemDescriptionText);
}

void InventoryC::ItemPage() {
    namespace gui = eng::gui;
    CloseButton();
    ItemDataC* db = Database();
    if (!db) return;
    // The row count is fixed at five. Another `itemPageMultiply` changes only where a page starts,
    // so rows would be skipped or repeated.
    for (int k = 0; k < 5; ++k) {
        const int slot = page + k;
        // `page` is a public, reflected field, so a negative start is caught as well as one past
        // the end.
        if (slot < 0 || size_t(slot) >= itemSlot.size()) break;  // a short bag shows no rows past its end
        const Usable& r = db->UsableAt(itemSlot[size_t(slot)]);
        const float y = 30 + 90 * float(k);
        if (gui::Button({30, y, 75, 75}, r.icon.get()) && !r.unusable) UseItem(slot);
        gui::Label({125, y + 10, 320, 75}, r.itemName, itemNameText);
        gui::Label({125, y + 35, 320, 75}, r.description, itemDescriptionText);
        const int quantity = size_t(slot) < itemQuantity.size() ? itemQuantity[size_t(slot)] : 0;
        if (quantity > 0) {
            text_ = std::to_string(quantity);
            gui::Label({88, y + 58, 40, 30}, text_, itemQuantityText);
        }
    }
    PageButtons(itemPageMultiply);
}

void InventoryC::EquipmentPage() {
    namespace gui = eng::gui;
    CloseButton();
    ItemDataC* db = Database();
    if (!db) return;
    gui::Label({20, 60, 150, 50}, "Weapon");
    // The two allow flags are tested only here in the window; UnEquip itself does not look at
    // them.
    if (gui::Button({100, 30, 70, 70}, db->EquipAt(weaponEquip).icon.get()) && allowWeaponUnequip && weaponEquip != 0)
        UnEquip(weaponEquip);
    gui::Label({200, 60, 150, 50}, "Armor");
    if (gui::Button({260, 30, 70, 70}, db->EquipAt(armorEquip).icon.get()) && allowArmorUnequip && armorEquip != 0)
        UnEquip(armorEquip);
    for (int k = 0; k < 4; ++k) {
        const int slot = page + k;
        if (slot < 0 || size_t(slot) >= equipment.size()) break;
        const int id = equipment[size_t(slot)];
        const Equip& r = db->EquipAt(id);
        const float y = 130 + 90 * float(k);
        // Clicking an empty slot passes identifier 0, on which EquipItem returns at once.
        if (gui::Button({30, y, 75, 75}, r.icon.get())) EquipItem(id, slot);
        gui::Label({125, y + 10, 320, 75}, r.itemName, itemNameText);
        gui::Label({125, y + 35, 320, 75}, r.description, itemDescriptionText);
    }
    PageButtons(equipmentPageMultiply);
}

void InventoryC::Reflect(eng::Reflector<InventoryC>& r) {
    ENG_FIELDS(r, menu, itemMenu, equipMenu, itemSlot, itemQuantity, equipment, weaponEquip, allowWeaponUnequip,
               armorEquip, allowArmorUnequip, weapon, player, database, fistPrefab, nude, c1, c2, c3, c4, c5, c6, c7,
               c8, c9, c10, cash, skin, windowRect, originalRect, itemPageMultiply, equipmentPageMultiply, page,
               itemNameText, itemDescriptionText, itemQuantityText, useLegacyUi);
    ENG_METHODS(r, UseItem, UnEquip, RemoveWeaponMesh, SetEquipmentStatus, AutoSortItem, AutoSortEquipment,
                AssignWeaponAnimation, OnOffMenu, ResetPosition);
}

}  // namespace game
