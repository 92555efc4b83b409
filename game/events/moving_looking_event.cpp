/*
 * Each physics step turns the object, refreshes the destination from a followed object, then moves
 * it by one of two routes that both end in Arrived. The waiting step in `source` is told through
 * EndWait either there or in ReleaseWaitingStep, and stopSending is the shared latch that keeps
 * the two from reporting the same wait twice. Whoever sets up a new move must clear stopSending if
 * its arrival is to be reported.
 */
#include "game/events/moving_looking_event.h"

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/events/event_setting.h"

namespace game {

void MovingLookingEvent::Reflect(eng::Reflector<MovingLookingEvent>& r) {
    ENG_FIELDS(r, destinationPosition, destinationObject, moveSpeed, lookToRotation, lookAtObject, lookSpeed, onMoving,
               onLooking, useCharacterController, lockYAngle, reachDistance, sendMsgWhenReact, stopWhenReach,
               stopSending, source);
    ENG_METHODS(r, MoveTowardsTarget);
}

void MovingLookingEvent::FixedUpdate() {
    const float dt = world().time.deltaTime;
    if (onLooking) Turn(dt);
    if (!onMoving) return;
    // The position is copied each step, so if the followed object goes away the move carries on to
    // its last known place.
    if (eng::GameObject* d = destinationObject.get()) destinationPosition = d->transform().position();
    if (useCharacterController)
        MoveTowardsTarget(destinationPosition);
    else
        MoveStraight(dt);
}

void MovingLookingEvent::Turn(float dt) {
    eng::GameObject* at = lookAtObject.get();
    if (!at) return;
    eng::Transform& t = transform();
    eng::Vec3 d = at->transform().position() - t.position();
    if (lockYAngle) d.y = 0;
    // A target at the same spot, or straight above or below with lockYAngle, leaves no direction
    // to look in.
    if (glm::dot(d, d) < 1e-10f) return;
    t.SetRotation(eng::Slerp(t.rotation(), eng::LookRotation(d), lookSpeed * dt));
}

void MovingLookingEvent::MoveStraight(float dt) {
    eng::Transform& t = transform();
    const eng::Vec3 at = t.position();
    const eng::Vec3 to = destinationPosition - at;
    const float d = glm::length(to);
    if (d >= reachDistance) {
        const float step = moveSpeed * dt;
        t.SetPosition(step >= d ? destinationPosition : at + to / d * step);
    }
    // Uses the distance measured before this step's move, so arrival is noticed one step late:
    // from 0.15 with reach 0.1 and a step of 0.1, the object moves to 0.05 and arrives next time.
    if (d <= reachDistance) Arrived();
}

void MovingLookingEvent::MoveTowardsTarget(eng::Vec3 target) {
    const eng::Vec3 to = target - transform().position();
    const float d = glm::length(to);
    if (d <= reachDistance) {
        Arrived();
        return;
    }
    const eng::Vec3 dir = d <= 0.00001f ? eng::Vec3(0) : to / d;
    if (auto* mover = GetComponent<eng::CharacterController>()) mover->Move(dir * moveSpeed * world().time.deltaTime);
}

void MovingLookingEvent::Arrived() {
    // The flags are cleared before anything is told, so a move started in response to the message
    // or EndWait is not cancelled here.
    if (stopWhenReach) onMoving = onLooking = false;
    if (!sendMsgWhenReact.empty()) gameObject().SendMessage(sendMsgWhenReact);
    if (source && !stopSending) {
        stopSending = true;
        source->EndWait(StepWait::Arrival);
    }
}

void MovingLookingEvent::Stop(bool moving, bool looking) {
    if (looking) onLooking = false;
    if (!moving) return;
    onMoving = false;
    // Runs after onMoving is cleared, so a move that the released step starts survives. Stopping
    // only the turning leaves the step waiting.
    ReleaseWaitingStep();
}

void MovingLookingEvent::ReleaseWaitingStep() {
    EventSetting* step = source.get();
    // Cleared before EndWait, so a nested call finds no step to release again.
    source.Reset();
    if (!step || stopSending) return;
    stopSending = true;
    if (!step->gameObject().destroying()) step->EndWait(StepWait::Arrival);
}

void MovingLookingEvent::OnDestroy() {
    ReleaseWaitingStep();
}

}  // namespace game
