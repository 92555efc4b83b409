#pragma once
// A board the hero can read: walking into its volume offers "[E] <caption>" through the
// hero's interaction prompt; the interaction shows the board's text in a panel until
// the hero reads again, walks away or `showSeconds` pass.
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace eng {
class Collider;
}

namespace game {

class NoticeBoardC : public eng::Component {
public:
    std::string caption = "Read the notice";  // the prompt's caption
    std::string title = "Notice";
    std::vector<std::string> lines;  // the notice, one line each
    float showSeconds = 15;          // game time the panel stays
    float width = 520;               // pixels
    float lineHeight = 22;           // pixels

    bool reading() const { return reading_; }

    void Read();  // message "Read": shows or hides the notice
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    static void Reflect(eng::Reflector<NoticeBoardC>& r);

private:
    bool reading_ = false;
    double hideAt_ = 0;  // game time
};

}  // namespace game
