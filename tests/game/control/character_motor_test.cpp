/*
 * Drives a character motor through simulated physics steps and checks where the body ends up, how
 * fast it moves and which messages it sends. The fixture spawns the scene from JSON text: boxes to
 * stand on, then a hero whose object also carries a component that logs the motor's messages with
 * their game time. Tests set the motor's input fields, step the world, then read back position,
 * stored velocity and log. Many let the body settle for five steps first, because it spawns 5 cm
 * above the ground. Platform tests add a component that moves the ground itself.
 */
#include "game/control/character_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
using game::CharacterMotorC;
using Transfer = CharacterMotorC::MovementTransferOnJump;

// Every message the motor sent to its object, with the game time it came.
class MotorMessages : public eng::Component {
public:
    struct Entry {
        std::string name;
        float time;
    };
    // Kept in order of arrival and not cleared by this class, so comparing Names() with an exact
    // list also proves that no other message came since the body was spawned.
    std::vector<Entry> log;

    void OnJump() { Add("OnJump"); }
    void OnLand() { Add("OnLand"); }
    void OnFall() { Add("OnFall"); }
    void PlayLandingAnim() { Add("PlayLandingAnim"); }
    void OnExternalVelocity() { Add("OnExternalVelocity"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : log) out.push_back(e.name);
        return out;
    }
    int Count(const std::string& name) const {
        return int(std::count_if(log.begin(), log.end(), [&](const Entry& e) { return e.name == name; }));
    }
    // Gives the time of the first such message and ignores repeats. Game time starts at zero or
    // later, so -1 can stand for a message that never came.
    float TimeOf(const std::string& name) const {
        for (auto& e : log)
            if (e.name == name) return e.time;
        return -1;
    }

    static void Reflect(eng::Reflector<MotorMessages>& r) {
        ENG_METHODS(r, OnJump, OnLand, OnFall, PlayLandingAnim, OnExternalVelocity);
    }

private:
    void Add(const char* name) { log.push_back({name, world().time.time}); }
};

// Moves and turns its object by transform every physics step: a conveyor, a lift, a turntable.
class PlatformMover : public eng::Component {
public:
    Vec3 velocity{0, 0, 0};  // metres per second
    float spin = 0;          // degrees per second about the vertical
    // Works from the step length, so speeds hold at any step: at 0.02 s a velocity of 2 m/s gives
    // 0.04 m and a spin of 90 gives 1.8 degrees.
    void FixedUpdate() override {
        const float dt = world().time.deltaTime;
        eng::Transform& t = transform();
        t.SetPosition(t.position() + velocity * dt);
        // The turn is multiplied on the left, so it is about the world's vertical even if the
        // object is tilted. The position is left alone, so the object turns about its own origin.
        if (spin != 0) t.SetRotation(eng::AngleAxis(spin * dt, eng::vec3::up) * t.rotation());
    }
    // The platform tests fill in these fields by name in the JSON they spawn a mover from, so
    // renaming one means changing that text too.
    static void Reflect(eng::Reflector<PlatformMover>& r) {
        ENG_FIELDS(r, velocity, spin);
    }
};

// Writes a vector as a JSON array for the spawn texts. std::to_string keeps six decimals, so
// anything finer than a millionth is lost.
std::string V(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Speed or distance over the ground; y is left out so that rising and falling do not count as
// walking.
float Horizontal(Vec3 v) {
    return std::hypot(v.x, v.z);
}

class MotorTest : public test::WorldTest {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    // The spawn texts refer to both components by these names, so they have to be registered
    // before a test spawns its first hero or mover.
    MotorTest() {
        world().registry().Add<MotorMessages>("TestMotorMessages");
        world().registry().Add<PlatformMover>("TestPlatformMover");
    }

    // A solid box; `extra` adds components (JSON text starting with a comma).
    eng::GameObject& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = {0, 0, 0},
                         const std::string& extra = "") {
        return Spawn(R"({"name": ")" + name + R"(", "transform": {"position": )" + V(position) + R"(, "rotation": )" +
                     V(euler) + R"(}, "components": [{"type": "BoxCollider", "fields": {"size": )" + V(size) + "}}" +
                     extra + "]}");
    }
    // Top at y = 0.
    eng::GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    // The hero: a 2 m tall capsule with its feet at `feet`, facing `yaw` degrees, and the
    // motor with `motorFields` (JSON members) set.
    CharacterMotorC& Hero(Vec3 feet, const std::string& motorFields = "", float yaw = 0) {
        // The capsule's centre sits 1 m above the object's origin, which puts the origin at the
        // feet: Position(m).y is the height of the feet, not of the middle. `motorFields` goes
        // straight between the braces of the motor's fields, so unlike the `extra` of Box it must
        // not start with a comma.
        eng::GameObject& o = Spawn(R"({"name": "Hero", "transform": {"position": )" + V(feet) +
                                   R"(, "rotation": [0, )" + std::to_string(yaw) + R"(, 0]}, "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
            {"type": "CharacterMotorC", "fields": {)" +
                                   motorFields + R"(}},
            {"type": "TestMotorMessages"}]})");
        return *o.GetComponent<CharacterMotorC>();
    }
    static MotorMessages& Messages(CharacterMotorC& m) { return *m.GetComponent<MotorMessages>(); }
    static Vec3 Position(CharacterMotorC& m) { return m.transform().position(); }

    void Steps(int n) { Frames(n, kStep); }
    // Steps until `done` holds (at most `max` steps); returns how many ran, or -1.
    template <class F>
    int StepsUntil(F done, int max) {
        // The step comes before the check, so a condition that already holds still costs one step
        // and success returns at least 1; callers therefore test for a result above 0. `done` is
        // called exactly once after each step, which lets callers use it to track a highest point
        // or a top speed as well.
        for (int i = 1; i <= max; ++i) {
            Steps(1);
            if (done()) return i;
        }
        return -1;
    }
};

// ---- jumping ----------------------------------------------------------------------------------

TEST_F(MotorTest, AJumpPressedUpTo0_2SecondsBeforeLandingStartsOnLanding) {
    // Fine steps, so press and landing times can be set 0.01 s either side of the buffer.
    const float step = 0.005f;
    // The physics step has to shrink along with the frame, or frames of 0.005 s would not each run
    // one step.
    world().time.fixedDeltaTime = step;
    Floor();
    const Vec3 start(0, 1.5f, 0);

    // A drop without pressing shows in which step the body lands; the same drop lands in the same step.
    CharacterMotorC& probe = Hero(start);
    int landing = 0;
    for (int i = 1; i <= 400 && landing == 0; ++i) {
        Frames(1, step);
        if (Messages(probe).Count("OnLand") > 0) landing = i;
    }
    // The earliest press comes 0.21 / 0.005 = 42 steps before landing. A drop of more than 60
    // steps keeps that press well inside the loop below, which counts from 1; with a shorter drop
    // it might never be made.
    ASSERT_GT(landing, 60);
    world().Destroy(probe.gameObject());
    Frames(1, step);

    struct Case {
        float before;  // seconds between the press and the landing
        bool jumps;
    };
    // The two cases lie on either side of the 0.2 s buffer: 0.19 s is 38 steps before landing and
    // must still jump, 0.21 s is 42 steps and must not.
    for (Case c : {Case{0.19f, true}, Case{0.21f, false}}) {
        SCOPED_TRACE(c.before);
        CharacterMotorC& m = Hero(start);
        // Rounded rather than cut off, because 0.19 / 0.005 in floats can come out just below 38
        // and would then lose a whole step.
        const int pressAt = landing - int(std::lround(c.before / step));
        float pressTime = 0;
        // The 60 steps after landing are 0.3 s, long enough for a jump that starts late or by
        // mistake to show up in the log.
        for (int i = 1; i <= landing + 60; ++i) {
            if (i == pressAt) m.inputJump = true;  // pressed and held, as a player would
            Frames(1, step);
            if (i == pressAt) pressTime = m.jumping.lastButtonDownTime;
            // Confirms that this drop lands in the same step as the probe did; otherwise the press
            // would not be `before` seconds ahead of the landing and the case would prove nothing.
            if (i == landing) {
                ASSERT_EQ(Messages(m).Count("OnLand"), 1);
            }
        }
        const float landTime = Messages(m).TimeOf("OnLand");
        EXPECT_NEAR(landTime - pressTime, c.before, 1e-4f);
        EXPECT_EQ(Messages(m).Count("OnJump"), c.jumps ? 1 : 0);
        if (c.jumps) {
            EXPECT_NEAR(Messages(m).TimeOf("OnJump") - landTime, step, 1e-4f);  // the next step
        }
        world().Destroy(m.gameObject());
        Frames(1, step);
    }
}

TEST_F(MotorTest, ATapReachesAboutTheBaseHeight) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    const float ground = Position(m).y;
    m.inputJump = true;
    Steps(1);
    // The button is down for a single step, so the extra height that a held button earns hardly
    // adds to the jump.
    m.inputJump = false;
    float top = ground;
    // The highest point is gathered inside the condition because the body passes it between
    // take-off and landing, and only the steps themselves see it.
    ASSERT_GT(StepsUntil(
                  [&] {
                      top = std::max(top, Position(m).y);
                      return m.IsGrounded();
                  },
                  100),
              0);
    EXPECT_NEAR(top - ground, m.jumping.baseHeight, 0.1f);
    // The whole log is compared, so this also requires that settling onto the floor sent no OnLand
    // and that coming down from a jump sent no OnFall.
    EXPECT_EQ(Messages(m).Names(), (std::vector<std::string>{"OnJump", "OnLand"}));
    EXPECT_FALSE(m.IsJumping());
}

TEST_F(MotorTest, HoldingJumpCancelsGravityForExtraHeightOverTheJumpSpeed) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    const float ground = Position(m).y;
    // The take-off speed that just reaches baseHeight under gravity, from v * v = 2 * g * h: with
    // a height of 1 and a gravity of 10 it is sqrt(20) = 4.47 m/s.
    const float jumpSpeed = std::sqrt(2 * m.jumping.baseHeight * m.movement.gravity);
    m.inputJump = true;
    Steps(1);
    ASSERT_TRUE(m.IsJumping());
    const float takeOff = m.jumping.lastStartTime;
    float top = ground;
    ASSERT_GT(StepsUntil(
                  [&] {
                      top = std::max(top, Position(m).y);
                      // While the hold cancels gravity the upward speed stays at the take-off
                      // speed. The first step with gravity back takes off 10 x 0.02 = 0.2 m/s, far
                      // more than the 0.01 margin, so the loop stops right there.
                      return m.movement.velocity.y < jumpSpeed - 0.01f;
                  },
                  100),
              0);
    const float cancelled = world().time.time - takeOff;
    EXPECT_NEAR(cancelled, m.jumping.extraHeight / jumpSpeed, 0.03f);  // 4.1 / sqrt(20) = 0.92 s
    ASSERT_GT(StepsUntil(
                  [&] {
                      top = std::max(top, Position(m).y);
                      return m.IsGrounded();
                  },
                  200),
              0);
    // At a steady speed the cancelled phase adds extraHeight, and the rest of the flight is an
    // ordinary jump that adds baseHeight: 4.1 + 1 = 5.1 m in all.
    EXPECT_NEAR(top - ground, m.jumping.baseHeight + m.jumping.extraHeight, 0.25f);
}

TEST_F(MotorTest, StoredUpwardSpeedNeverExceedsTheLimitInTheAir) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    const float ground = Position(m).y;
    // The push of 12 m/s goes in through the message an outside object would send, not by writing
    // the field, so the motor's own handling is run, including its OnExternalVelocity reply.
    m.gameObject().SendMessage("SetVelocity", Vec3(0, 12, 0));
    EXPECT_EQ(Messages(m).Count("OnExternalVelocity"), 1);
    float top = ground, fastest = 0;
    ASSERT_GT(StepsUntil(
                  [&] {
                      top = std::max(top, Position(m).y);
                      fastest = std::max(fastest, m.movement.velocity.y);
                      return m.IsGrounded();
                  },
                  100),
              0);
    EXPECT_LE(fastest, m.limitVelocityY);
    EXPECT_GT(fastest, 4.5f);
    // A body leaving at 5 m/s rises 25 / 20 = 1.25 m, while the 12 m/s asked for would carry it
    // 144 / 20 = 7.2 m. The height shows that the limit governs the movement too, not just the
    // stored number.
    EXPECT_LT(top - ground, 5 * 5 / (2 * m.movement.gravity) + 0.1f);
}

TEST_F(MotorTest, AHeldJumpEndsWhenTheHeadHitsACeiling) {
    Floor();
    Box("Ceiling", {0, 3, 0}, {10, 1, 10});  // underside at 2.5: half a metre above the head
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    m.inputJump = true;
    ASSERT_GT(StepsUntil([&] { return m.IsTouchingCeiling(); }, 30), 0);
    // Hitting the ceiling ends the hold but not the jump: the body still counts as jumping until
    // it lands.
    EXPECT_TRUE(m.IsJumping());
    EXPECT_FALSE(m.jumping.holdingJumpButton);
    // Still held, but gravity is back: down well before the 0.92 s a held jump stays up.
    const int down = StepsUntil([&] { return m.IsGrounded(); }, 100);
    ASSERT_GT(down, 0);
    EXPECT_LT(float(down) * kStep, 0.6f);
}

struct FallCase {
    const char* name;
    bool fixed;
    float frame;
};

class FallTest : public MotorTest, public ::testing::WithParamInterface<FallCase> {};

// Runs the same fall with the motor working in physics steps and in frames of 1/60 s, since the
// cap and the distance fallen must not depend on which one drives it.
TEST_P(FallTest, FallingSpeedIsCappedAtMaxFallSpeed) {
    const FallCase c = GetParam();
    Floor();
    // After three seconds the body is still about 20 m above the floor, so the speed is read in
    // free fall and not after a landing.
    CharacterMotorC& m = Hero({0, 60, 0}, std::string(R"("useFixedUpdate": )") + (c.fixed ? "true" : "false"));
    float fastest = 0;
    for (int i = 0; i < int(3 / c.frame); ++i) {
        Frames(1, c.frame);
        fastest = std::min(fastest, m.movement.velocity.y);
    }
    EXPECT_FALSE(m.IsGrounded());
    EXPECT_GE(fastest, -m.movement.maxFallSpeed - 1e-3f);
    EXPECT_NEAR(m.movement.velocity.y, -m.movement.maxFallSpeed, 1e-3f);
    EXPECT_NEAR(Position(m).y, 60 - 20 - 20 * 1, 0.5f);  // 2 s speeding up (20 m), then 1 s at 20 m/s
}

INSTANTIATE_TEST_SUITE_P(Steps, FallTest,
                         ::testing::Values(FallCase{"physics_step", true, 0.02f},
                                           FallCase{"frame_step", false, 1 / 60.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

// One second without gravity must leave the height unchanged, though the body still counts as off
// the ground. Clearing the flag lets it drop at once: 3 m take about 0.8 s, well within the 100
// steps allowed.
TEST_F(MotorTest, FreezeGravityKeepsTheHeight) {
    Floor();
    CharacterMotorC& m = Hero({0, 3, 0}, R"("freezeGravity": true)");
    Steps(50);
    EXPECT_NEAR(Position(m).y, 3, 1e-4f);
    EXPECT_FALSE(m.IsGrounded());
    m.freezeGravity = false;
    ASSERT_GT(StepsUntil([&] { return m.IsGrounded(); }, 100), 0);
    EXPECT_LT(Position(m).y, 0.1f);
}

// ---- walking --------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    Vec3 local;  // input in the body's axes
    float maxBackwardsSpeed;
    float expected;
};

class TopSpeedTest : public MotorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TopSpeedTest, TopSpeedFollowsTheEllipseOfForwardSidewaysAndBackwardSpeeds) {
    const SpeedCase c = GetParam();
    Floor();
    const float yaw = 30;
    CharacterMotorC& m =
        Hero({0, 0.05f, 0}, R"("movement": {"maxBackwardsSpeed": )" + std::to_string(c.maxBackwardsSpeed) + "}", yaw);
    Steps(5);
    // The case gives the input in the body's axes while the motor takes it in world axes, so it is
    // turned by the body's yaw. A yaw other than zero makes a mix-up of the two visible: unturned
    // input would be 30 degrees off.
    m.inputMoveDirection = eng::Euler(0, yaw, 0) * glm::normalize(c.local);
    Steps(50);
    const Vec3 from = Position(m);
    Steps(25);
    const Vec3 moved = Position(m) - from;
    // The speed is measured twice, from the distance covered in 0.5 s and from the stored
    // velocity, so a velocity that the body does not really move at fails.
    EXPECT_NEAR(Horizontal(moved) / (25 * kStep), c.expected, 0.02f);
    EXPECT_NEAR(Horizontal(m.movement.velocity), c.expected, 0.02f);
    EXPECT_GT(glm::dot(glm::normalize(moved), m.inputMoveDirection), 0.999f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

// With a backward top speed of 3, diagonally back lies on the ellipse at 6 x |(1, -1)| / |(1, -2)| = 3.79.
INSTANTIATE_TEST_SUITE_P(Directions, TopSpeedTest,
                         ::testing::Values(SpeedCase{"forward", {0, 0, 1}, 6, 6}, SpeedCase{"back", {0, 0, -1}, 6, 6},
                                           SpeedCase{"left", {-1, 0, 0}, 6, 6}, SpeedCase{"right", {1, 0, 0}, 6, 6},
                                           SpeedCase{"diagonal", {1, 0, 1}, 6, 6},
                                           SpeedCase{"diagonal_back", {-1, 0, -1}, 6, 6},
                                           SpeedCase{"slow_back", {0, 0, -1}, 3, 3},
                                           SpeedCase{"slow_diagonal_back", {1, 0, -1}, 3, 6 * 0.632456f},
                                           SpeedCase{"slow_sideways", {1, 0, 0}, 3, 6},
                                           SpeedCase{"slow_diagonal", {1, 0, 1}, 3, 6}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MotorTest, MaxSpeedInDirectionLiesOnTheEllipse) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0}, R"("movement": {"maxBackwardsSpeed": 3})");
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection({0, 0, 0}), 0);
    // The input is half as long as a full one and still gives the full 6: only its direction
    // counts.
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection({0, 0, 0.5f}), 6);
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection({0, 0, -1}), 3);
    const float diagonal = m.MaxSpeedInDirection(glm::normalize(Vec3(-1, 0, -1)));
    EXPECT_GT(diagonal, 3);
    EXPECT_LT(diagonal, 6);
    // With no sideways speed the ellipse has no width, which could mean a division by zero.
    // Straight ahead keeps its 6, and a direction with a sideways part gets 0.
    m.movement.maxSidewaysSpeed = 0;  // a flat ellipse: only straight ahead or back moves
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection({0, 0, 1}), 6);
    EXPECT_FLOAT_EQ(m.MaxSpeedInDirection({1, 0, 1}), 0);
}

TEST_F(MotorTest, WithoutControlInTheAirTheBodyKeepsItsHorizontalVelocity) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    m.inputMoveDirection = {0, 0, 1};
    Steps(30);
    m.inputJump = true;
    Steps(3);
    ASSERT_TRUE(m.IsJumping());
    m.canControl = false;
    const Vec3 kept = m.movement.velocity;
    ASSERT_NEAR(Horizontal(kept), 6, 0.01f);
    const float z = Position(m).z;
    int airborne = 0;
    ASSERT_GT(StepsUntil(
                  [&] {
                      // The landing step is not checked or counted, as ground rules apply again
                      // from there. It did move the body, though, which is why the distance below
                      // uses airborne + 1 steps.
                      if (m.IsGrounded()) return true;
                      ++airborne;
                      EXPECT_NEAR(m.movement.velocity.x, kept.x, 1e-3f);
                      EXPECT_NEAR(m.movement.velocity.z, kept.z, 1e-3f);
                      return false;
                  },
                  100),
              0);
    EXPECT_GT(airborne, 10);
    EXPECT_EQ(m.inputMoveDirection, eng::vec3::zero);  // control off clears the input
    EXPECT_NEAR(Position(m).z - z, 6 * kStep * float(airborne + 1), 0.1f);
}

TEST_F(MotorTest, WithoutControlOnGroundTheBodyDeceleratesAtTheGroundAcceleration) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    m.inputMoveDirection = {1, 0, 0};
    Steps(30);
    m.canControl = false;
    float speed = Horizontal(m.movement.velocity);
    ASSERT_NEAR(speed, 6, 0.01f);
    // The most speed the motor may take off in one step. The loop expects a straight line down
    // from 6 that stops at zero, so braking must neither overshoot nor turn into moving backwards.
    const float perStep = m.movement.maxGroundAcceleration * kStep;
    for (int i = 1; i <= 12; ++i) {
        Steps(1);
        float now = Horizontal(m.movement.velocity);
        EXPECT_LE(speed - now, perStep + 1e-3f) << "step " << i;
        EXPECT_NEAR(now, std::max(0.0f, 6 - perStep * float(i)), 0.01f) << "step " << i;
        speed = now;
    }
    EXPECT_TRUE(m.IsGrounded());
}

class SlopeTest : public MotorTest {
protected:
    // A slope of `degrees` rising toward +z whose surface passes through (0, 0, 2); returns its normal.
    Vec3 Slope(float degrees) {
        // Tries one sign of the pitch and looks at which way the normal leans. A slope rising
        // toward +z has a normal leaning toward -z, so if this one leans toward +z the other sign
        // is taken. The result does not depend on the turning sense of eng::Euler.
        Vec3 n = eng::Euler(-degrees, 0, 0) * eng::vec3::up;
        float pitch = n.z > 0 ? degrees : -degrees;
        n = eng::Euler(pitch, 0, 0) * eng::vec3::up;
        // The box is 1 m thick, so moving its centre half a metre against the normal brings its
        // upper face exactly through (0, 0, 2), at any angle.
        Box("Slope", Vec3(0, 0, 2) - n * 0.5f, {6, 1, 40}, {pitch, 0, 0});
        return n;
    }
};

TEST_F(SlopeTest, GroundSteeperThanTheSlopeLimitMakesTheBodySlide) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (Case c : {Case{60, true}, Case{30, false}}) {
        SCOPED_TRACE(c.degrees);
        const Vec3 n = Slope(c.degrees);
        // Starts right above (0, 0, 2), the point that both slopes pass through, so the same spawn
        // position serves both angles.
        CharacterMotorC& m = Hero({0, 1.2f, 2});
        ASSERT_GT(StepsUntil([&] { return m.IsGrounded(); }, 50), 0);
        Steps(2);
        EXPECT_EQ(m.IsSliding(), c.slides);
        const Vec3 from = Position(m);
        Steps(25);
        const Vec3 moved = Position(m) - from;
        if (c.slides) {
            EXPECT_TRUE(m.IsSliding());
            EXPECT_LT(moved.z, -1.0f);  // downhill
            EXPECT_LT(moved.y, -1.5f);
            EXPECT_NEAR(moved.x, 0, 1e-3f);
            // slidingSpeed over 25 steps, that is 0.5 s, is the most the body may cover; the path
            // is measured along the slope, so y counts too.
            EXPECT_LE(glm::length(moved), m.sliding.slidingSpeed * 25 * kStep);
        } else {
            EXPECT_LT(glm::length(moved), 0.01f);
            EXPECT_NEAR(m.groundNormal.y, n.y, 1e-3f);
        }
        // Both slopes have the same name and place. Without removing the 60 degree box, the next
        // body would meet it as well as the 30 degree one.
        world().Destroy(*world().Find("Slope"));
        world().Destroy(m.gameObject());
        Steps(1);
    }
}

TEST_F(SlopeTest, UphillSpeedFollowsTheSlopeCurveAndDownhillKeepsFullSpeed) {
    Slope(30);
    struct Case {
        Vec3 input;
        float factor;  // of the top speed, along the slope
    };
    // Up the slope the curve through (0, 1) and (90, 0) eases to 20/27 at 30 degrees.
    for (Case c : {Case{{0, 0, 1}, 20.0f / 27.0f}, Case{{0, 0, -1}, 1}}) {
        SCOPED_TRACE(c.input.z);
        CharacterMotorC& m = Hero({0, 1.2f, 2});
        // The curve takes the slope as a signed angle, +30 when climbing and -30 when descending,
        // so the z of the input supplies the sign.
        EXPECT_NEAR(m.movement.slopeSpeedMultiplier.Evaluate(30 * c.input.z), c.factor, 1e-4f);
        ASSERT_GT(StepsUntil([&] { return m.IsGrounded(); }, 50), 0);
        m.inputMoveDirection = c.input;
        Steps(40);
        const Vec3 from = Position(m);
        Steps(10);
        // Measured along the slope, not over the ground: climbing gives 6 x 20 / 27 = 4.44 m/s and
        // descending the full 6.
        EXPECT_NEAR(glm::length(Position(m) - from) / (10 * kStep), 6 * c.factor, 0.1f);
        EXPECT_TRUE(m.IsGrounded());
        world().Destroy(m.gameObject());
        Steps(1);
    }
}

// ---- messages ---------------------------------------------------------------------------------

TEST_F(MotorTest, WalkingOffALedgeSendsOnFallThenOnLandAndTheLandingAnimation) {
    Floor();
    Box("Ledge", {0, 0.5f, 0}, {4, 1, 4});
    CharacterMotorC& m = Hero({0, 1.05f, 0}, R"("playerLandingAnim": true)");
    Steps(5);
    ASSERT_TRUE(m.IsGrounded());
    // The ledge ends at z = 2 with its top at y = 1, so the body walks about 2 m and then drops 1
    // m to the floor without a jump.
    m.inputMoveDirection = {0, 0, 1};
    ASSERT_GT(StepsUntil([&] { return Messages(m).Count("OnLand") > 0; }, 100), 0);
    EXPECT_EQ(Messages(m).Names(), (std::vector<std::string>{"OnFall", "OnLand", "PlayLandingAnim"}));
    EXPECT_FALSE(m.IsJumping());
    EXPECT_LT(Position(m).y, 0.1f);
}

// ---- platforms ----------------------------------------------------------------------------------

struct PlatformCase {
    const char* name;
    Vec3 velocity;
    float spin;
};

class PlatformTest : public MotorTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformTest, StandingOnAMovingPlatformCarriesTheBody) {
    const PlatformCase c = GetParam();
    // A body that the platform fails to carry drops toward this far lower floor and ends up
    // nowhere near the expected point.
    Box("Catch", {0, -20, 0}, {200, 1, 200});
    eng::GameObject& platform = Box("Platform", {0, -0.5f, 0}, {8, 1, 8}, {0, 0, 0},
                                    R"(, {"type": "TestPlatformMover", "fields": {"velocity": )" + V(c.velocity) +
                                        R"(, "spin": )" + std::to_string(c.spin) + "}}");
    // Stands 2 m off the centre, because a body on the axis of a turning platform would only turn
    // and not travel.
    CharacterMotorC& m = Hero({2, 0.05f, 0});
    Steps(5);
    ASSERT_TRUE(m.IsGrounded());
    EXPECT_EQ(m.movingPlatform.activePlatform.get(), &platform);
    // The body's place in the platform's own axes. If it is carried properly, the same local point
    // turned back into world axes a second later is where the body stands, for sliding, lifting
    // and turning alike.
    const Vec3 local = platform.transform().InverseTransformPoint(Position(m));
    const float yaw = m.transform().eulerAngles().y;
    const float platformYaw = platform.transform().eulerAngles().y;
    Steps(50);
    const Vec3 expected = platform.transform().TransformPoint(local);
    EXPECT_NEAR(Position(m).x, expected.x, 0.05f);
    EXPECT_NEAR(Position(m).y, expected.y, 0.05f);
    EXPECT_NEAR(Position(m).z, expected.z, 0.05f);
    EXPECT_GT(glm::length(Position(m) - Vec3(2, 0, 0)), 0.9f);  // it did go somewhere
    // Compares how far each has turned rather than the angles themselves, and DeltaAngle keeps a
    // pass through 360 degrees from spoiling the difference.
    EXPECT_NEAR(eng::DeltaAngle(yaw, m.transform().eulerAngles().y),
                eng::DeltaAngle(platformYaw, platform.transform().eulerAngles().y), 0.5f);
    EXPECT_TRUE(m.IsGrounded());
    // For the turning case this is the speed on the circle: 90 degrees per second is 1.571
    // radians, times 2 m gives 3.14 m/s. Adding the two lengths is right only because no case both
    // moves and spins.
    EXPECT_NEAR(glm::length(m.movingPlatform.platformVelocity),
                glm::length(c.velocity) + std::fabs(c.spin) * eng::kDeg2Rad * glm::length(local - Vec3(0, local.y, 0)),
                0.05f);
}

INSTANTIATE_TEST_SUITE_P(Motions, PlatformTest,
                         ::testing::Values(PlatformCase{"sliding", {2, 0, 1}, 0}, PlatformCase{"lifting", {0, 1, 0}, 0},
                                           PlatformCase{"turning", {0, 0, 0}, 90}),
                         [](const auto& c) { return std::string(c.param.name); });

struct TransferCase {
    // Used as the test's name and also written into the JSON as the mode, so it must be spelled
    // exactly as the motor reads it.
    const char* name;
    Transfer mode;
    float airVelocityX;  // of the body, a third of a second after the take-off
    bool carried;        // moves along with the platform during the flight
    float shift;         // how far it moves during the flight when not carried
};

class TransferTest : public MotorTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferTest, JumpingOffAMovingPlatformTransfersItsVelocityByTheMode) {
    const TransferCase c = GetParam();
    // Must equal the velocity written out in the mover's JSON just below.
    const float belt = 3;
    Box("Belt", {0, -0.5f, 0}, {80, 1, 8}, {0, 0, 0},
        R"(, {"type": "TestPlatformMover", "fields": {"velocity": [3, 0, 0]}})");
    CharacterMotorC& m =
        Hero({0, 0.05f, 0}, std::string(R"("movingPlatform": {"movementTransfer": ")") + c.name + "\"}");
    EXPECT_EQ(m.movingPlatform.movementTransfer, c.mode);
    Steps(10);
    ASSERT_NEAR(m.movingPlatform.platformVelocity.x, belt, 1e-3f);
    // Taken before the take-off step, so the distance includes that step and matches the flight
    // time worked out below.
    const float x0 = Position(m).x;
    m.inputJump = true;
    Steps(1);
    m.inputJump = false;
    ASSERT_TRUE(m.IsJumping());
    Steps(16);
    EXPECT_NEAR(m.movement.velocity.x, c.airVelocityX, 0.01f);
    ASSERT_GT(StepsUntil([&] { return m.IsGrounded(); }, 100), 0);
    // Moving steps from the take-off's to the landing's, both included.
    const float flight = Messages(m).TimeOf("OnLand") - Messages(m).TimeOf("OnJump") + kStep;
    const float shift = Position(m).x - x0;
    EXPECT_NEAR(shift, c.carried ? belt * flight : c.shift, 0.05f);
    // Once down on the belt it rides it again, whatever it kept in the air.
    Steps(20);
    // The stored velocity is relative to the belt once the body stands on it: it reads 0 here
    // while the position still moves at 3 m/s.
    EXPECT_NEAR(m.movement.velocity.x, 0, 0.01f);
    const float x1 = Position(m).x;
    Steps(10);
    EXPECT_NEAR(Position(m).x - x1, belt * 10 * kStep, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TransferTest,
                         ::testing::Values(TransferCase{"None", Transfer::None, 0, false, 0},
                                           // 3 m/s at take-off, then air control takes 0.4 m/s off per step:
                                           // 0.02 s x (3 + 2.6 + ... + 0.2)
                                           TransferCase{"InitTransfer", Transfer::InitTransfer, 0, false, 0.256f},
                                           TransferCase{"PermaTransfer", Transfer::PermaTransfer, 3, true, 0},
                                           TransferCase{"PermaLocked", Transfer::PermaLocked, 0, true, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- bounce ---------------------------------------------------------------------------------------

TEST_F(MotorTest, BounceUpKnocksTheBodyUpAndBackUntilBounceDownEnds) {
    Floor();
    CharacterMotorC& m = Hero({0, 0.05f, 0});
    Steps(5);
    // BounceUp must do nothing while stability is on, so the flag is cleared before the call that
    // counts.
    m.stability = true;
    m.BounceUp(4, 2);
    EXPECT_FALSE(m.bounce);
    m.stability = false;
    const Vec3 from = Position(m);
    m.BounceUp(4, 2);
    EXPECT_TRUE(m.bounce);
    m.BounceUp(9, 9);  // one at a time
    // The second call must not replace the force of the bounce already running, so the 4 stays and
    // not the 9.
    EXPECT_FLOAT_EQ(m.boucingForce, 4);
    Seconds(0.3f);
    EXPECT_TRUE(m.bounce);
    Seconds(0.15f);  // ends after 4 / gravity = 0.4 s
    EXPECT_FALSE(m.bounce);
    const Vec3 moved = Position(m) - from;
    EXPECT_NEAR(moved.y, (4 - 10 * dt) * 0.4f, 0.15f);
    EXPECT_NEAR(moved.z, (-2 - 10 * dt) * 0.4f, 0.15f);  // backwards: the body faces +z
    ASSERT_GT(StepsUntil([&] { return m.IsGrounded(); }, 100), 0);
}

}  // namespace
