// Scenes: the build list, loading a scene by name or build index, and swapping the
// old scene's objects for the new one's.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/core/world.h"

namespace eng {

// ---- Scenes ----------------------------------------------------------------------------------

void World::LoadBuildList() {
    auto text = files_->Read("build.json");
    // A missing build list is no error: buildScenes_ stays empty, and LoadScene then refuses every
    // name.
    if (!text) return;
    LoadContext ctx(*this, "build.json");
    Json j = ParseJson(*text, ctx);
    if (!j.is_object() || !j.contains("scenes")) ctx.Fail("expected { \"scenes\": [names] }");
    LoadContext::Scope s(ctx, "scenes");
    size_t n = json::ArraySize(j["scenes"], ctx);
    for (size_t i = 0; i < n; ++i) {
        LoadContext::Scope si(ctx, i);
        std::string name = json::String(j["scenes"][i], ctx);
        // The name becomes part of the path scenes/<name>.json, so a slash is refused as well as
        // anything that is not an acceptable content path.
        if (!IsSafeContentPath(name) || name.find('/') != std::string::npos) ctx.Fail("not a scene name: " + name);
        buildScenes_.push_back(name);
    }
}

int World::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) return int(i);
    return -1;
}

bool World::LoadScene(std::string_view name) {
    if (SceneIndex(name) < 0) {
        log.Error("Scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    // During a frame the scene is only noted, because objects are in use. True then means that the
    // request was accepted, not that the scene has loaded, and a second request in the same frame
    // replaces the first.
    if (inFrame_) {
        requestedScene_ = std::string(name);
        return true;
    }
    return DoSceneLoad(std::string(name));
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildScenes_.size()) {
        log.Error("No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(std::string_view(buildScenes_[size_t(buildIndex)]));
}

// Loads the new scene completely, still asleep, beside the old one. Any error up to that point
// discards the new objects and leaves the running scene untouched.
bool World::DoSceneLoad(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    LoadContext ctx(*this, file);
    // Declared outside the try block, so the handler can discard whatever was created before the
    // failure.
    LoadedObjects loaded;
    Json settings;
    try {
        WakeDeferral defer(*this);
        Json j = ReadJsonFile(*this, file);
        if (!j.is_object()) ctx.Fail("a scene is an object with \"objects\" and optional \"settings\"");
        for (auto& [key, value] : j.items())
            if (key != "objects" && key != "settings") {
                LoadContext::Scope s(ctx, key);
                ctx.Fail("unknown scene key \"" + key + "\"");
            }
        if (j.contains("settings")) {
            LoadContext::Scope s(ctx, "settings");
            if (!j["settings"].is_object()) ctx.Fail("expected an object of sections");
            for (auto& [key, value] : j["settings"].items()) {
                LoadContext::Scope sk(ctx, key);
                // Section names are checked here, while the load can still be given up without
                // harm.
                if (sceneSections_.find(key) == sceneSections_.end()) ctx.Fail("unknown settings section \"" + key + "\"");
            }
            settings = j["settings"];
        }
        LoadContext::Scope s(ctx, "objects");
        static const Json kNoObjects = Json::array();
        LoadObjects(*this, j.contains("objects") ? j["objects"] : kNoObjects, ctx, false, loaded);  // not a copy
    } catch (const LoadError& e) {
        DiscardUnwoken(loaded.all);
        log.Error(std::string("Scene \"") + name + "\" could not be loaded: " + e.what());
        return false;
    }

    // The new scene is whole: now the old one goes.
    for (auto& s : systems_) s->SceneUnloading();
    // The new roots are already in objects_, so they must be left out along with the objects kept
    // across loads.
    std::vector<GameObject*> old;
    for (GameObject* o : objects_)
        if (!o->transform_.parent_ && !o->keepOnLoad_ &&
            std::find(loaded.roots.begin(), loaded.roots.end(), o) == loaded.roots.end())
            old.push_back(o);
    for (GameObject* o : old) MarkDestroying(*o);
    // Run now and not at the end of the frame, so the old scene's OnDestroy hooks finish before
    // the first Awake of the new one.
    ProcessDestructions();
    for (auto& s : systems_) s->SceneUnloaded();
    for (auto& [key, value] : settings.items()) {
        LoadContext::Scope s(ctx, "settings");
        LoadContext::Scope sk(ctx, key);
        // The old scene is gone by now, so a bad section is logged and skipped while the others
        // still apply.
        try {
            sceneSections_[key]->LoadSceneSettings(value, ctx);
        } catch (const LoadError& e) {
            log.Error(e.what());
        }
    }
    activeScene_ = name;
    // The new objects wake last, when the settings and activeScene_ are already in place for their
    // hooks to read.
    Wake(loaded.all);
    for (auto& s : systems_) s->SceneLoaded();
    return true;
}
}  // namespace eng
