/*
 * Lists the fields of a character record and of the database component for reflection; it has no
 * other logic.
 */
#include "game/flow/character_data.h"

#include "engine/render/material.h"

namespace game {

void PlayerData::Reflect(eng::Reflector<PlayerData>& r) {
    ENG_FIELDS(r, playerName, playerPrefab, characterSelectModel, description, guiDescription);
}

void CharacterDataC::Reflect(eng::Reflector<CharacterDataC>& r) {
    ENG_FIELDS(r, player);
}

}  // namespace game
