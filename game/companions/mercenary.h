#pragma once
// A recruitment entry and the hire procedure shared by every window that recruits
// companions: the mercenary tent (HireMercenaryC), the party spot (Party) and the
// dating spot. Each window has its own entry type, differing only in its defaults.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

// One recruitable companion of a window. The defaults are those of the befriended
// characters (Party, Dating); the tent's mercenaries start weaker (HiredInfo).
struct MercenaryInfo {
    std::string className;             // the name on the button
    eng::TemplateRef mercenaryPrefab;  // the companion spawned
    int level = 1;                     // shown, and given to a hired companion
    int atk = 100;
    int def = 100;
    int matk = 100;
    int mdef = 100;
    int hp = 2000;    // maximum and current hit points of a hired companion
    int price = 500;  // cash taken on recruitment

    // The caption of its button: "<className> : LV <level>\n Pay :<price>".
    std::string Caption() const;

    template <class T>
    static void ReflectFields(eng::Reflector<T>& r) {
        ENG_FIELDS(r, className, mercenaryPrefab, level, atk, def, matk, mdef, hp, price);
    }
    static void Reflect(eng::Reflector<MercenaryInfo>& r) { ReflectFields(r); }
};

// The tent's entry defaults.
struct HiredInfo : MercenaryInfo {
    HiredInfo() {
        atk = def = matk = mdef = 1;
        hp = 200;
    }
    static void Reflect(eng::Reflector<HiredInfo>& r) { ReflectFields(r); }
};

enum class HireResult {
    Hired,       // paid, spawned beside the hero, in the roster
    NoCash,      // the hero's cash is below the price: nothing taken or spawned
    NoTemplate,  // the entry has no companion: logged, nothing taken
};

// The hire procedure: checks the cash, then the entry's template (before charging:
// an empty entry costs nothing), takes the price, spawns the companion within 1.5 of
// the hero on x and z and 0.2 above it with the hero's rotation, makes the hero its
// master and puts it into the hero's roster (made when missing), the oldest member
// making room when it is full. With `setStatistics` the companion takes the entry's
// level, powers and hit points. `hired`, when given, receives the new companion.
HireResult HireMercenary(eng::GameObject& hero, const MercenaryInfo& entry, bool setStatistics,
                         eng::GameObject** hired = nullptr);

}  // namespace game
