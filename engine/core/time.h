#pragma once
// The world's clock. Game time follows the time scale; unscaled time is the sum
// of the unscaled frame steps (so replays stay exact).
namespace eng {

// Due times are compared against clocks summed from float steps: allow for their rounding.
inline constexpr double kTimeSlack = 1e-6;

struct Time {
    float time = 0;               // game time at the start of this frame (fixedTime in a physics step)
    float deltaTime = 0;          // this frame's game step (fixedDeltaTime in a physics step)
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;          // 0 pauses game time, physics and Wait
    float fixedDeltaTime = 0.02f; // seconds per physics step
    float fixedTime = 0;          // game time of the last physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // at most this much game time of physics steps per frame
    int frameCount = 0;
    bool inFixedStep = false;

    // Full-precision clocks that the float views above are read from.
    double timeExact = 0;
    double unscaledTimeExact = 0;
    double fixedTimeExact = 0;
};

}  // namespace eng
