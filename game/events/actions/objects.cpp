// Objects and transforms: spawning, showing, hiding, deleting, placing, turning,
// moving towards a destination, parenting.
#include "engine/core/world.h"
#include "game/core/hero.h"
#include "game/events/actions/action_table.h"
#include "game/events/moving_looking_event.h"

namespace game {

// Mode 1 spawns at the hero, any other mode at target. It does not advance the sequence; the
// calling step does that whether or not something was spawned.
void EventSetting::SpawnPrefab(int mode) {
    if (!objectVar) {
        Gap("You didn't assign Prefab yet");
        return;
    }
    eng::GameObject* at = nullptr;
    if (mode == 1) {
        at = EventHero();
        if (!at) Gap("No Player in the scene");
    } else {
        at = target.get();
        if (!at) Gap("You didn't assign Spawn at Target yet");
    }
    if (!at) return;
    // The copy takes the position and rotation of the spawn point but is not parented to it here.
    // The message goes to the new copy, not to the prefab or the spawn point.
    eng::GameObject* made = world().Instantiate(objectVar, at->transform().position(), at->transform().rotation());
    if (made && !msgString.empty()) made->SendMessage(msgString);
}

namespace actions {
namespace {

// One mover per object, shared by the move, look and stop steps, so a later step changes the
// movement already under way.
MovingLookingEvent& MoverOf(eng::GameObject& obj) {
    auto* m = obj.GetComponent<MovingLookingEvent>();
    return m ? *m : obj.AddComponent<MovingLookingEvent>();
}

void SpawnPrefabAtObject(EventSetting& s) {
    s.SpawnPrefab(s.targetIsPlayer ? 1 : 0);
    s.NextEvent();
}

void MoveObjectTowards(EventSetting& s) {
    eng::GameObject* obj = s.SetTarget();
    // The hero found here replaces target2 on the step itself. If none is found, the destination
    // assigned before stays in use.
    if (s.boolVar5)
        if (eng::GameObject* hero = FindHero(s.world())) s.target2 = hero;
    eng::GameObject* to = s.target2.get();
    if (!obj || !to) {
        s.Gap("You didn't assign Destination Object at Target yet");
        s.NextEvent();
        return;
    }
    MovingLookingEvent& m = MoverOf(*obj);
    m.ReleaseWaitingStep();  // an earlier move still reported to a step ends here
    m.destinationObject = to;
    m.moveSpeed = s.floatVar;
    m.useCharacterController = s.boolVar;
    m.reachDistance = s.floatVar2;
    m.sendMsgWhenReact = s.msgString;
    m.stopWhenReach = s.stopMoving;
    m.onMoving = true;
    // Looking is switched on here but not off: with boolVar2 false, a look started by an earlier
    // step carries on during the move.
    if (s.boolVar2) {
        m.lookAtObject = to;
        m.lockYAngle = s.boolVar3;
        m.onLooking = true;
    }
    // Without sendBack the sequence continues at once and the object travels in the background.
    if (!s.sendBack) {
        s.NextEvent();
        return;
    }
    // The mover is told which step to report to before that step starts waiting for its arrival.
    m.source = &s;
    m.stopSending = false;
    s.BeginWait(StepWait::Arrival, &m);
}

void Show(EventSetting& s, bool on) {
    if (eng::GameObject* obj = s.SetTarget()) obj->SetActive(on);
    s.NextEvent();
}
void EnableObject(EventSetting& s) {
    Show(s, true);
}
void DisableObject(EventSetting& s) {
    Show(s, false);
}

void DeleteObject(EventSetting& s) {
    if (eng::GameObject* obj = s.SetTarget()) s.world().Destroy(*obj);
    s.NextEvent();
}

// The position is local, so it is relative to the parent. Under an unrotated, unscaled parent at
// (10, 0, 0), a value of (1, 0, 0) puts the object at (11, 0, 0) in the world.
void SetObjectLocation(EventSetting& s) {
    if (eng::GameObject* obj = s.SetTarget()) obj->transform().SetLocalPosition(s.vector3Var);
    s.NextEvent();
}

void SetObjectRotation(EventSetting& s) {
    // The angles read from target2 overwrite vector3Var and stay there, so a later run without
    // target2 reuses them.
    if (eng::GameObject* from = s.target2.get()) s.vector3Var = from->transform().eulerAngles();
    if (eng::GameObject* obj = s.SetTarget()) obj->transform().SetEulerAngles(s.vector3Var);
    s.NextEvent();
}

void SetObjectAtObjectPosition(EventSetting& s) {
    eng::GameObject* obj = s.SetTarget();
    eng::GameObject* from = s.target2.get();
    if (obj && !from) s.Gap("You didn't assign Target yet");
    if (obj && from)
        obj->transform().SetPositionAndRotation(from->transform().position(), from->transform().rotation());
    s.NextEvent();
}

// Picks what to look at, the hero or target2, then either leaves a lasting look to the mover or
// turns the object once. Each failure still advances the sequence.
void LookAtTarget(EventSetting& s) {
    eng::GameObject* obj = s.SetTarget();
    eng::GameObject* at = nullptr;
    if (!obj) {
        s.Gap("You didn't assign Look At Object at Target yet");
    } else if (s.boolVar3) {
        at = s.EventHero();
        if (at)
            s.target2 = at;
        else
            s.Gap("No Player in the scene");
    } else {
        at = s.target2.get();
        if (!at) s.Gap("You didn't assign Look At Object at Target yet");
    }
    if (obj && at) {
        if (s.boolVar) {
            MovingLookingEvent& m = MoverOf(*obj);
            m.lookAtObject = at;
            m.lockYAngle = s.boolVar2;
            m.lookSpeed = s.floatVar;
            m.onLooking = true;
        } else {
            // A lasting look still running would turn the object away again, so it is stopped
            // first. No mover is added just for this.
            if (auto* m = obj->GetComponent<MovingLookingEvent>()) m->onLooking = false;
            eng::Vec3 p = at->transform().position();
            // Aiming at the object's own height keeps it upright: from (0, 1, 0), a target at (3,
            // 5, 4) is looked at as (3, 1, 4).
            if (s.boolVar2) p.y = obj->transform().position().y;
            eng::Vec3 d = p - obj->transform().position();
            // The squared distance is compared, so the limit is 0.00001 units. Closer than that
            // there is no usable direction to face.
            if (glm::dot(d, d) >= 1e-10f) obj->transform().LookAt(p);
        }
    }
    s.NextEvent();
}

void StopMovingAndLooking(EventSetting& s) {
    if (eng::GameObject* obj = s.SetTarget())
        if (auto* m = obj->GetComponent<MovingLookingEvent>()) m->Stop(s.boolVar, s.boolVar2);
    s.NextEvent();
}

void SetParent(EventSetting& s) {
    // The hero, when found, replaces the assigned parent and stays in target2.
    if (s.boolVar)
        if (eng::GameObject* hero = s.RewardHero()) s.target2 = hero;
    eng::GameObject* child = s.target.get();
    eng::GameObject* parent = s.target2.get();
    if (child && parent) {
        // Parenting an object under its own descendant would close a loop in the hierarchy. If the
        // hero stands inside a cart, attaching the cart to the hero is refused with a warning and
        // the sequence goes on.
        if (parent->transform().IsChildOf(child->transform()))
            s.world().log.Warning("Event " + s.gameObject().name + ": " + parent->name + " is inside " + child->name +
                                  "; not parented");
        else
            child->transform().SetParent(&parent->transform());
    }
    s.NextEvent();
}

void Unparent(EventSetting& s) {
    // A null parent moves the object to the top level of the hierarchy.
    if (eng::GameObject* obj = s.target.get()) obj->transform().SetParent(nullptr);
    s.NextEvent();
}

}  // namespace

void AddObjects(ActionTable& t) {
    using P = ParametersType;
    t[size_t(P::SpawnPrefabAtObject)] = SpawnPrefabAtObject;
    t[size_t(P::MoveObjectTowards)] = MoveObjectTowards;
    t[size_t(P::EnableObject)] = EnableObject;
    t[size_t(P::DisableObject)] = DisableObject;
    t[size_t(P::DeleteObject)] = DeleteObject;
    t[size_t(P::SetObjectLocation)] = SetObjectLocation;
    t[size_t(P::SetObjectRotation)] = SetObjectRotation;
    t[size_t(P::SetObjectAtObjectPosition)] = SetObjectAtObjectPosition;
    t[size_t(P::LookAtTarget)] = LookAtTarget;
    t[size_t(P::StopMovingAndLooking)] = StopMovingAndLooking;
    t[size_t(P::SetParent)] = SetParent;
    t[size_t(P::Unparent)] = Unparent;
}

}  // namespace actions
}  // namespace game
