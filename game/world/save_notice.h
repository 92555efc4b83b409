#pragma once
// Tells the player, once per run, that the save file was found damaged at start, and
// where the old file was kept: a panel at the bottom centre for the first seconds of
// play (unscaled time), whichever scene comes first.
#include <string>

#include "engine/core/registry.h"

namespace game {

class SaveNoticeC : public eng::Component {
public:
    float showSeconds = 12;  // unscaled
    float width = 620;       // pixels
    float lineHeight = 22;   // pixels

    bool visible() const { return hideAt_ > 0; }

    static inline bool told = false;  // the notice was shown this run
    static void ResetClassValues() { told = false; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<SaveNoticeC>& r);

private:
    std::string keptAt_;
    double hideAt_ = 0;  // unscaled time when the notice goes; 0 while not shown
};

}  // namespace game
