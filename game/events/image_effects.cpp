/*
 * Steps two widget effects, a colour fade and a glide, one frame at a time from values set by
 * whoever starts them. Each Update leaves early when its flags are off or the widget lacks the
 * component it drives. The fade switches itself off once the end colour is shown, whereas the
 * glide leaves its flags set and keeps holding the widget at its target.
 */
#include "game/events/image_effects.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace game {

void FadeImage::Reflect(eng::Reflector<FadeImage>& r) {
    ENG_FIELDS(r, fading, startColor, endColor, lerpSpeed, t);
}

void FadeImage::SetFirstColor(eng::Color c) {
    t = 0;
    if (auto* image = GetComponent<eng::Image>()) image->color = c;
}

void FadeImage::Update() {
    if (!fading) return;
    auto* image = GetComponent<eng::Image>();
    if (!image) return;
    image->color = eng::Color::Lerp(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
    // Progress advances after painting, so the first frame shows startColor. With lerpSpeed 2 and
    // a 0.5 s frame, t grows by 0.25.
    if (t < 1) t = lerpSpeed > 0 ? t + world().time.deltaTime / lerpSpeed : 1;
    const eng::Color& c = image->color;
    const float dr = c.r - endColor.r, dg = c.g - endColor.g, db = c.b - endColor.b, da = c.a - endColor.a;
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) fading = false;
}

void MoveImage::Reflect(eng::Reflector<MoveImage>& r) {
    ENG_FIELDS(r, onMoving, onScaling, destinationPosition, size, speed, scalingSpeed);
}

namespace {
eng::Vec2 Towards(eng::Vec2 from, eng::Vec2 to, float most) {
    const eng::Vec2 d = to - from;
    const float len = glm::length(d);
    // Landing on `to` prevents overshoot. From (0,0) to (30,40) with most 5, the length is 50 and
    // the result (3,4).
    return len <= most || len == 0 ? to : from + d / len * most;
}
}  // namespace

void MoveImage::Update() {
    if (!onMoving && !onScaling) return;
    auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) return;
    const float dt = world().time.deltaTime;
    if (onMoving) {
        // The distance counts the destination's depth against the widget's 0.
        const eng::Vec3 at = eng::MoveTowards(eng::Vec3(rect->anchoredPosition, 0), destinationPosition, speed * dt);
        rect->anchoredPosition = {at.x, at.y};
    }
    if (onScaling) rect->sizeDelta = Towards(rect->sizeDelta, size, scalingSpeed * dt);
}

}  // namespace game
