#pragma once
// A turret, summoned by a skill or placed in a scene. It plays its spawn clip,
// flies along `relativeDirection` for `startDelay` seconds (or until it touches a
// "Wall" or an "Enemy"), plants itself, takes its side from its own payload, and
// for `duration` seconds fires bursts of `continous` shots at the nearest body
// tagged `targetTag` within `radius`. A turret that starts firing while the world
// is frozen (GlobalConditionC.freezeAll) fires nothing for the rest of its life.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace game {

class TurretC : public eng::Component {
public:
    float startDelay = 1;                         // seconds of flight before planting (after the spawn clip)
    float speed = 20;                             // flight speed, metres per second
    float radius = 20;                            // search radius for targets, metres
    eng::Ref<eng::GameObject> attackPoint;        // shots appear here, aimed at the target; the turret when unset
    eng::Ref<eng::GameObject> lockTarget;         // the current target
    bool lockon = true;                           // clear: neither flies nor aims, and fires without a target
    float duration = 10;                          // seconds of activity after planting
    float attackDelay = 1;                        // pause between bursts, seconds
    int continous = 3;                            // shots per burst
    float continueDelay = 0.2f;                   // seconds between the shots of a burst
    eng::TemplateRef bullet1;                     // the shot, with a payload
    eng::TemplateRef destroyEffect;               // spawned where the turret is removed
    int str = 0, matk = 0;                        // powers of every shot (100 each once planted)
    eng::Ref<eng::GameObject> shooter;            // credited with every shot; unset: its own payload's shooter
    std::string shooterTag = "Player";            // side of the shots, copied from its own payload when planting
    std::string targetTag = "Enemy";              // tag of the targets
    int state = 0;                                // 0 flying, 1 planted
    eng::Vec3 relativeDirection{0, 0, 1};         // flight direction in the turret's own frame
    eng::Ref<eng::GameObject> closest;            // kept for scene data
    float rotateSpeed = 40;                       // turning factor with lockYAxis
    eng::Ref<eng::GameObject> mainModel;          // carries the clip animation; the own object when unset
    std::string idleAnim, attackAnim, spawnAnim;  // clip names; empty plays nothing
    eng::TemplateRef attackEffect;                // muzzle effect at the attack point with each shot
    bool lockYAxis = false;                       // turn about the vertical axis only, smoothly
    float aimUpward = 0.8f;                       // metres added to the aim point at a different height

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    eng::Routine ActivateTurret();
    eng::Routine Attack();
    // The nearest body tagged targetTag within radius becomes lockTarget; none keeps the old one.
    void FindClosestEnemy();
    static void Reflect(eng::Reflector<TurretC>& r);

private:
    void Aim(eng::Vec3 target);
    void DropVanishedTarget();
    void PlayClip(const std::string& name);
    float ClipLength(const std::string& name);
    std::vector<eng::GameObject*> found_;  // FindClosestEnemy's lookups, kept between frames
};

}  // namespace game
