#pragma once
// Floating numbers: a pop-up object spawned where a hit landed draws its text above
// that point for `duration` seconds, rising 4 pixels every 0.05 s. Two variants
// differ only in how far left of the anchor they draw: DamagePopupC by its `posisi`
// field (attacks and pickups write its text), DamagePopup always 3 pixels (its text
// comes from scene data alone).
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class GuiStyle;
}

namespace game {

class FloatingText : public eng::Component {
public:
    eng::Vec3 targetScreenPosition{0, 0, 0};  // last drawn corner: x, y from the top-left, z the depth
    int glide = 300;                          // pixels above the anchor; grows while it lives
    std::string damage;                       // the text shown
    eng::AssetRef<eng::GuiStyle> fontStyle;   // null: the skin's label style
    float duration = 0.5f;                    // seconds of game time before it is removed

    void Start() override;
    void OnGUI() override;
    eng::Routine Glide();

protected:
    template <class T>
    static void ReflectShared(eng::Reflector<T>& r) {
        ENG_FIELDS(r, targetScreenPosition, glide);
    }
    template <class T>
    static void ReflectRest(eng::Reflector<T>& r) {
        ENG_FIELDS(r, damage, fontStyle, duration);
        ENG_METHODS(r, Glide);
    }

private:
    virtual int LeftOffset() const = 0;  // pixels left of the anchor
};

class DamagePopupC : public FloatingText {
public:
    int posisi = 6;  // pixels left of the anchor
    static void Reflect(eng::Reflector<DamagePopupC>& r);

private:
    int LeftOffset() const override { return posisi; }
};

class DamagePopup : public FloatingText {
public:
    static void Reflect(eng::Reflector<DamagePopup>& r);

private:
    int LeftOffset() const override { return 3; }
};

}  // namespace game
