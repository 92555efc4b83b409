#pragma once
// Tells the player about the save file: once per run that it was found damaged at start,
// and where the old file was kept; and whenever saving stops working (a file that may
// not be written, none that could be used, a save that failed and is being retried).
// A panel at the bottom centre for a few seconds (unscaled time), in whichever scene
// is running.
#include <string>
#include <vector>

#include "engine/platform/prefs.h"

#include "engine/core/registry.h"

namespace game {

class SaveNoticeC : public eng::Component {
public:
    float showSeconds = 12;  // unscaled
    float width = 620;       // pixels
    float lineHeight = 22;   // pixels

    bool visible() const { return hideAt_ > 0; }

    static inline bool told = false;  // the damaged-file notice was shown this run
    // The saving state the player was last told about.
    static inline eng::PrefStore::SaveStatus toldStatus = eng::PrefStore::SaveStatus::Saving;
    static void ResetClassValues() {
        told = false;
        toldStatus = eng::PrefStore::SaveStatus::Saving;
    }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<SaveNoticeC>& r);

private:
    struct Line {
        std::string text;
        int rows = 1;  // a long path takes two
    };
    void Show(std::vector<Line> lines);
    void TellSaveStatus();

    std::vector<Line> lines_;
    double hideAt_ = 0;  // unscaled time when the notice goes; 0 while not shown
};

}  // namespace game
