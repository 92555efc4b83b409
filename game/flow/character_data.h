#pragma once
// The character database: the heroes a new game can start with. A record's position
// is the character number, kept in the hero's StatusC.playerID and saved as "ID" + n.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/types.h"

namespace eng {
class Texture;
}

namespace game {

struct PlayerData {
    std::string playerName;                      // the character's name (the title does not show it)
    eng::TemplateRef playerPrefab;               // the playable hero made for this character
    eng::TemplateRef characterSelectModel;       // display model shown on the name page
    TextDialogue description;                    // four lines beside the name field
    eng::AssetRef<eng::Texture> guiDescription;  // picture beside the name page

    static void Reflect(eng::Reflector<PlayerData>& r);
};

class CharacterDataC : public eng::Component {
public:
    std::vector<PlayerData> player = std::vector<PlayerData>(3);  // by character number

    // True for a character number the database has (from save data or the title).
    bool Has(int id) const { return id >= 0 && size_t(id) < player.size(); }
    // The hero template of character `id`; unset for an unknown number.
    eng::TemplateRef HeroTemplate(int id) const {
        return Has(id) ? player[size_t(id)].playerPrefab : eng::TemplateRef{};
    }

    static void Reflect(eng::Reflector<CharacterDataC>& r);
};

}  // namespace game
