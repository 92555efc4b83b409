#pragma once
// The class-wide flag of the event sequences that dialogue pages obey: while a freezing
// event sequence holds the hero in an interaction, no dialogue page turns.
namespace game {

class EventActivator {
public:
    static inline bool onInteracting = false;

    static void ResetClassValues() { onInteracting = false; }
};

}  // namespace game
