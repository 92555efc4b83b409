#pragma once
// The chapters of the campaign, each played by the shared player from where the last
// one left the hero (never assuming a fresh hero's level, bag or cash). Each checks
// what its chapter must show with gtest assertions and returns.
#include "tests/scenarios/campaign_player.h"

#include <initializer_list>

namespace campaign {

// Plays the parts of a chapter in turn, stopping after one that failed fatally.
inline void PlayInTurn(Player& p, std::initializer_list<void (*)(Player&)> parts) {
    for (auto part : parts) {
        part(p);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// From the splash: the title, a new game, the classroom, the club room, the city and
// its market, the gate to the camp. Ends standing in BaseCamp.
void PlaySchool(Player& player);
// The base camp's quests, fights, levels, party, rides, death and saving. Ends in City.
void PlayCamp(Player& player);
// Between the camp and the castle: the letter's word brought back to Nadia in the
// classroom, who points to the herald's banner. Starts and ends in City.
void ReportToNadia(Player& player);
// Rose's garden, the mall, the herald, the castle and its Warden, the ending. Ends on the title.
void PlayCastleAndEnding(Player& player);

}  // namespace campaign
