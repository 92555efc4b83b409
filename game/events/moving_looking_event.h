#pragma once
// Moves and turns an object for event sequences, every physics step in game time
// (nothing moves while the time scale is 0). Added by the first step that moves or
// turns the object; later steps reconfigure it.
//
// Moving goes straight (landing exactly on the destination) or through the object's
// character mover (with collisions, so it may stop short against an obstacle). Within
// `reachDistance` the object has arrived: it stops with `stopWhenReach`, sends
// `sendMsgWhenReact` (every step while it stays within reach, unless it stopped) and
// tells the waiting step, once. A mover stopped or destroyed before it arrives also
// lets the waiting step go on, once.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

class EventSetting;

class MovingLookingEvent : public eng::Component {
public:
    eng::Vec3 destinationPosition{0, 0, 0};       // where it moves when destinationObject is unset
    eng::Ref<eng::GameObject> destinationObject;  // followed while set
    float moveSpeed = 5;                          // metres per second
    eng::Vec3 lookToRotation{0, 0, 0};            // kept for scene data
    eng::Ref<eng::GameObject> lookAtObject;       // turned towards while onLooking
    float lookSpeed = 5;                          // turning rate (interpolation factor per second)
    bool onMoving = false;
    bool onLooking = false;
    bool useCharacterController = false;  // move through the character mover, with collisions
    bool lockYAngle = false;              // turn about the vertical axis only
    float reachDistance = 0.1f;           // metres from the destination that count as arrived
    std::string sendMsgWhenReact;         // sent to this object on arrival ("" none)
    bool stopWhenReach = false;           // stop moving and turning on arrival
    bool stopSending = false;             // the arrival has been reported to `source`
    eng::Ref<EventSetting> source;        // the step waiting for the arrival

    void MoveTowardsTarget(eng::Vec3 target);
    // Stops moving (with `looking`, turning too); a step waiting for the arrival goes on.
    void Stop(bool moving, bool looking);
    // A new move replaces the old: a step still waiting for the old arrival goes on.
    void ReleaseWaitingStep();

    void FixedUpdate() override;
    void OnDestroy() override;

    static void Reflect(eng::Reflector<MovingLookingEvent>& r);

private:
    void Turn(float dt);
    void MoveStraight(float dt);
    void Arrived();
};

}  // namespace game
