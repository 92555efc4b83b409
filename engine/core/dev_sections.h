#pragma once
// Sections that the game adds to the developer overlay: each a title and a function
// that writes its lines of text when the overlay is shown (never while it is hidden,
// so they cost nothing in play). The engine draws them without knowing the game.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace eng {

class World;

class DevSections : public System {
public:
    using Writer = std::function<void(World& world, std::string& text)>;
    struct Section {
        std::string title;
        Writer write;
    };

    void Add(std::string title, Writer write) { sections_.push_back({std::move(title), std::move(write)}); }
    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

// The world's sections, made on first use.
DevSections& DevSectionsOf(World& world);

}  // namespace eng
