#pragma once
// The offline advert card drawn over the game while the advertising service shows one
// (the pause menu's and the game-over screen's), with its close button.
namespace eng {
class Texture;
class World;
}  // namespace eng

namespace game {

// Draws the card in the interface pass when one is showing; `frame` (may be null) is
// drawn over its background. Uses the styles "advertCard", "advertTitle", "advertText".
void DrawAdvertCard(eng::World& world, const eng::Texture* frame);

}  // namespace game
