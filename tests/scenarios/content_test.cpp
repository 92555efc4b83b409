// The shipped content as a whole: every template and scene loads strictly and with no
// warning, and whatever their objects name (scenes and spawn points, items, quests,
// recipes, dialogue pages, event steps, sound files) exists. Each fault names the file,
// the object and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/loader.h"
#include "engine/core/log.h"
#include "game/events/dialogue.h"
#include "game/events/event_setting.h"
#include "game/enemies/rewards.h"
#include "game/flow/save_load.h"
#include "game/flow/scene_change.h"
#include "game/flow/screen_fader.h"
#include "game/flow/spawn_player.h"
#include "game/flow/teleporter.h"
#include "game/flow/title.h"
#include "game/items/crafting.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"
#include "game/items/pickups.h"
#include "game/items/shop.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_progressive.h"
#include "game/quests/quest_progressive_npc.h"
#include "game/quests/rescue_quest.h"
#include "game/quests/spawn_from_quest.h"
#include "tests/support/fixture.h"

namespace {

using eng::GameObject;
using game::ItType;

// Frames run after a scene loads, so first-frame configuration lines show too.
constexpr int kSettleFrames = 3;

// Builds the path from the object upwards, putting each parent's name in front: a "Till" under
// "Stall" gives "Stall/Till".
std::string ObjectPath(const GameObject& obj) {
    std::string path = obj.name;
    for (const eng::Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Where a value was read: "scenes/City.json: Market/Gate: TeleporterC.teleportToMap".
struct Site {
    std::string file;
    std::string object;
    std::string component;
    // The probe test at the end compares whole fault texts, so a change to this punctuation must
    // be made there too.
    std::string At(const std::string& field) const { return file + ": " + object + ": " + component + "." + field; }
};

// The databases the content's identifiers point into, from their shipped templates.
struct Databases {
    // These pointers are borrowed from templates held by a world and are useless once it is
    // destroyed. UseDatabasesOf must refill them for each new world before any check runs.
    const game::ItemDataC* items = nullptr;
    const game::QuestDataC* quests = nullptr;
    const game::CraftingDataC* recipes = nullptr;
};

template <class T>
const T* DatabaseIn(eng::World& world, const char* path) {
    // Gives null both when the template is missing and when it lacks the component, so callers
    // need a single test.
    eng::TemplateRef t = world.templates().TryGet(path);
    return t ? t.get()->GetComponent<T>() : nullptr;
}

// Gathers what the content names while it walks every object, then checks it.
class ContentAudit {
public:
    // Every world of the audit reads the same file source, which lets a test pass in content with
    // extra files added.
    explicit ContentAudit(std::shared_ptr<eng::MemoryFileSource> files = test::ContentFiles()) : files_(files) {}

    // One text per fault, in the order found; an empty list means the content passed.
    std::vector<std::string> faults;

    // Walks the templates first, then the build scenes one by one, and only then runs the checks
    // that need everything gathered. A gate in the first scene may name a spawn point in the last,
    // and a quest's steps may be spread over several scenes.
    void Run() {
        {
            // The inner block destroys this world before the first scene's world is made. What
            // later stages need from it, the scene list and the quest names, is copied out.
            auto world = test::MakeWorld(1, files_);
            // The checks use the three databases without testing for null, so the audit ends here
            // with its one fault if any is missing.
            if (!UseDatabasesOf(*world)) return;
            build_ = world->buildScenes();
            // Must come before the first Visit, because givers and progress steps are recorded by
            // quest identifier as an index into this list.
            quests_.resize(db_.quests->questData.size());
            for (const std::string& file : world->files().List("templates", ".json")) {
                // Turns a file name into the path templates are looked up by:
                // "templates/items/ItemDatabase.json" becomes "items/ItemDatabase".
                std::string path = file.substr(std::string("templates/").size());
                path.resize(path.size() - std::string(".json").size());
                // A template that cannot be had is passed over here; load errors are the concern
                // of the ValidateContent test below.
                if (eng::TemplateRef t = world->templates().TryGet(path)) Visit(file, *t.get(), /*inTemplate=*/true);
            }
            // Names and goals are copied because CheckQuestsCanBePlayed reads them after this
            // world and its database are gone.
            for (size_t id = 0; id < quests_.size(); ++id) {
                quests_[id].name = db_.quests->questData[id].questName;
                quests_[id].finishProgress = db_.quests->questData[id].finishProgress;
            }
            CheckEverySoundIsUsed(*world);
        }
        for (const std::string& scene : build_) VisitScene(scene);
        // Needs the object names of all the scenes, so it cannot move into the loop above.
        CheckSceneTargets();
        CheckQuestsCanBePlayed();
    }

private:
    // A reference to a scene, kept until every scene has been walked. An empty spawnPoint means
    // that none was named, and where is the ready-made start of the fault text.
    struct SceneTarget {
        std::string scene, spawnPoint, where;
    };
    // What the walk learned about one quest, gathered over all templates and scenes.
    struct QuestUse {
        std::string name;
        int finishProgress = 0;
        std::vector<std::string> givers;
        int steps = 0;           // progress steps the scenes hold, each counted once
        bool repeatable = false; // a counter in a template: every drop or kill counts again
    };

    // The databases of the world being walked (one world runs at a time).
    bool UseDatabasesOf(eng::World& world) {
        db_ = {DatabaseIn<game::ItemDataC>(world, "items/ItemDatabase"),
               DatabaseIn<game::QuestDataC>(world, "quests/QuestDatabase"),
               DatabaseIn<game::CraftingDataC>(world, "items/RecipeDatabase")};
        if (db_.items && db_.quests && db_.recipes) return true;
        faults.push_back("the item, quest or recipe database template is missing");
        return false;
    }

    // Audits the objects as they were loaded, then runs a few frames and turns what the scene
    // logged into faults. The order matters: frames can rename objects, and the names recorded
    // here are what spawn points are matched against.
    void VisitScene(const std::string& scene) {
        auto world = test::MakeWorld(1, files_);  // a world per scene: no hero carried from the last
        if (!UseDatabasesOf(*world)) return;
        const std::string file = "scenes/" + scene + ".json";
        // Lines logged before the scene load, such as those from making the world, are not blamed
        // on the scene.
        const size_t before = world->log.lines().size();
        // A scene that fails here records no object names, so gates that name a spawn point in it
        // are reported as well.
        if (!world->LoadScene(std::string_view(scene))) {
            faults.push_back(file + ": does not load");
            return;
        }
        // Walks a copy of the list, so the loop does not depend on the world's own container
        // staying unchanged.
        for (GameObject* obj : std::vector<GameObject*>(world->objects())) {
            // Records every object, children included, so a spawn point may sit at any depth.
            sceneObjects_[scene].insert(obj->name);
            // Only roots are passed on because Visit descends by itself. Visiting children here
            // too would count their quest steps twice.
            if (!obj->transform().parent()) Visit(file, *obj, /*inTemplate=*/false);
            if (obj->GetComponent<game::SpawnPlayerC>()) scenesWithSpawner_.insert(scene);
        }
        for (int f = 0; f < kSettleFrames; ++f) world->Step(1.0f / 60.0f);
        size_t index = 0;
        // Skips the lines that were there before the load; anything logged after it above Info
        // level is a fault, warnings included.
        for (const auto& line : world->log.lines())
            if (index++ >= before && line.level != eng::LogLevel::Info)
                faults.push_back(file + ": logs \"" + line.text + "\"");
    }

    // Checks the object's own components, then goes down into its children, so one call covers a
    // whole tree.
    void Visit(const std::string& file, GameObject& obj, bool inTemplate) {
        for (const auto& c : obj.components()) {
            Site site{file, ObjectPath(obj), c->type().name};
            Check(site, *c, inTemplate);
        }
        for (eng::Transform* child : obj.transform().children()) Visit(file, child->gameObject(), inTemplate);
    }

    // `inTemplate`: goods and pages may be left to the scene that places the template or
    // the code that spawns it, so only what is set is checked.
    void Check(const Site& site, eng::Component& c, bool inTemplate) {
        // Each check tries the component against the types it knows and ignores the rest, so one
        // component may be examined by several checks or by none.
        CheckScenes(site, c);
        CheckItems(site, c, inTemplate);
        CheckQuests(site, c, inTemplate);
        CheckPages(site, c, inTemplate);
        if (auto* step = dynamic_cast<game::EventSetting*>(&c)) CheckStep(site, *step);
    }

    // ---- Scenes and spawn points ----

    void Scene(const Site& site, const std::string& field, const std::string& scene, const std::string& spawn = {}) {
        // Only queues the reference; CheckSceneTargets judges it once all scenes are known.
        targets_.push_back({scene, spawn, site.At(field)});
    }

    void CheckScenes(const Site& site, eng::Component& c) {
        // The cast to the base type catches every kind of teleporter: the probe test below has
        // both a TeleporterC and a TeleporterG reported through this line.
        if (auto* t = dynamic_cast<game::Teleporter*>(&c)) Scene(site, "teleportToMap", t->teleportToMap, t->spawnPointName);
        if (auto* t = dynamic_cast<game::ChangeScene*>(&c)) Scene(site, "teleportToMap", t->teleportToMap);
        if (auto* t = dynamic_cast<game::Title*>(&c)) {
            Scene(site, "goToScene", t->goToScene, t->spawnPointName);
            // A second scene is optional, so an empty name is skipped. goToScene is queued even
            // when empty and then has to be in the build list.
            if (!t->goToScene2.empty()) Scene(site, "goToScene2", t->goToScene2);
        }
        if (auto* s = dynamic_cast<game::SplashScreen*>(&c)) Scene(site, "levelToLoad", s->levelToLoad);
        // A fader that names no level is accepted.
        if (auto* f = dynamic_cast<game::ScreenFader*>(&c); f && !f->loadLevelName.empty())
            Scene(site, "loadLevelName", f->loadLevelName);
        if (auto* s = dynamic_cast<game::SaveLoad*>(&c)) {
            Scene(site, "title", s->title);
            Scene(site, "firstScene", s->firstScene);
        }
    }

    void CheckSceneTargets() {
        for (const SceneTarget& t : targets_) {
            // An unknown scene ends the checks for this target, since no objects were recorded for
            // it and a spawn point fault would only repeat the problem.
            if (std::find(build_.begin(), build_.end(), t.scene) == build_.end()) {
                faults.push_back(t.where + ": scene \"" + t.scene + "\" is not in build.json");
                continue;
            }
            if (t.spawnPoint.empty()) continue;
            // The spawner and the spawn point are tested separately, so one target can yield two
            // faults.
            if (!scenesWithSpawner_.count(t.scene))
                faults.push_back(t.where + ": scene \"" + t.scene + "\" has no hero spawner");
            if (!sceneObjects_[t.scene].count(t.spawnPoint))
                faults.push_back(t.where + ": no spawn point \"" + t.spawnPoint + "\" in scene " + t.scene);
        }
    }

    // ---- Items and recipes ----

    void Item(const Site& site, const std::string& field, int id, ItType type, bool emptyAllowed) {
        // Identifier 0 stands for an empty slot where the caller allows it; elsewhere it has to be
        // in the database like any other.
        if (id == 0 && emptyAllowed) return;
        // Usable items and equipment are numbered separately, so the type decides which half of
        // the database is asked.
        const bool exists = type == ItType::Usable ? db_.items->IsUsable(id) : db_.items->IsEquipment(id);
        if (!exists)
            faults.push_back(site.At(field) + ": " + (type == ItType::Usable ? "item " : "equipment ") +
                             std::to_string(id) + " is not in the item database");
    }
    void Items(const Site& site, const std::string& field, const std::vector<int>& ids, ItType type) {
        // Zeros are accepted as empty slots, and the index goes into the fault: equipment slots
        // [0, 999] report only "equipmentShopSlot[1]".
        for (size_t i = 0; i < ids.size(); ++i) Item(site, field + "[" + std::to_string(i) + "]", ids[i], type, true);
    }

    void CheckItems(const Site& site, eng::Component& c, bool inTemplate) {
        if (auto* s = dynamic_cast<game::ShopC*>(&c)) {
            Items(site, "itemShopSlot", s->itemShopSlot, ItType::Usable);
            Items(site, "equipmentShopSlot", s->equipmentShopSlot, ItType::Equipment);
        }
        if (auto* s = dynamic_cast<game::ShopCanvasC*>(&c))
            for (size_t i = 0; i < s->shopSlot.size(); ++i)
                if (s->shopSlot[i].itemId > 0)
                    Item(site, "shopSlot[" + std::to_string(i) + "]", s->shopSlot[i].itemId, s->shopSlot[i].itemType, false);
        // A pickup template may leave the identifier at 0 for whoever places or spawns it, but one
        // standing in a scene must name a real item.
        if (auto* p = dynamic_cast<game::AddItemC*>(&c)) Item(site, "itemID", p->itemID, p->itemType, inTemplate);
        if (auto* inv = dynamic_cast<game::InventoryC*>(&c)) {
            Items(site, "itemSlot", inv->itemSlot, ItType::Usable);
            Items(site, "equipment", inv->equipment, ItType::Equipment);
            Item(site, "weaponEquip", inv->weaponEquip, ItType::Equipment, true);
            Item(site, "armorEquip", inv->armorEquip, ItType::Equipment, true);
        }
        if (auto* r = dynamic_cast<game::CraftingDataC*>(&c))
            for (size_t i = 1; i < r->craftingData.size(); ++i) {  // recipe 0 is the empty record
                const std::string recipe = "craftingData[" + std::to_string(i) + "]";
                // Ingredients and the result are checked with no empty value allowed, so a 0 in
                // either is a fault.
                const game::CraftData& d = r->craftingData[i];
                for (size_t k = 0; k < d.ingredient.size(); ++k)
                    Item(site, recipe + ".ingredient[" + std::to_string(k) + "]", d.ingredient[k].itemId,
                         d.ingredient[k].itemType, false);
                Item(site, recipe + ".gotItem", d.gotItem.itemId, d.gotItem.itemType, false);
            }
        // The sign is tested before the cast to size_t, which would turn a negative identifier
        // into a huge one. Recipe 0 is within range and passes.
        if (auto* s = dynamic_cast<game::CraftingStation*>(&c))
            for (size_t i = 0; i < s->craftingListId.size(); ++i)
                if (s->craftingListId[i] < 0 || size_t(s->craftingListId[i]) >= db_.recipes->craftingData.size())
                    faults.push_back(site.At("craftingListId[" + std::to_string(i) + "]") + ": recipe " +
                                     std::to_string(s->craftingListId[i]) + " is not in the recipe database");
        // Record 0 is skipped, as with recipes. Items and equipment are rewarded through separate
        // lists, and each listed identifier must exist.
        if (auto* q = dynamic_cast<game::QuestDataC*>(&c))
            for (size_t i = 1; i < q->questData.size(); ++i) {
                const std::string quest = "questData[" + std::to_string(i) + "]";
                for (int id : q->questData[i].rewardItemID) Item(site, quest + ".rewardItemID", id, ItType::Usable, false);
                for (int id : q->questData[i].rewardEquipmentID)
                    Item(site, quest + ".rewardEquipmentID", id, ItType::Equipment, false);
            }
    }

    // ---- Quests ----

    void Quest(const Site& site, const std::string& field, int id) {
        if (!db_.quests->Has(id))
            faults.push_back(site.At(field) + ": quest " + std::to_string(id) + " is not in the quest database");
    }
    void Condition(const Site& site, const std::string& field, const game::StartQuestCondition& cond) {
        // The identifier of a disabled condition is never looked at, so it may hold anything.
        if (cond.enable) Quest(site, field + ".id", cond.id);
    }
    // Records a component that advances a quest. Three pickups placed in scenes make steps 3,
    // enough for a quest whose finishProgress is 3; one in a template marks the quest repeatable,
    // and its steps are then no longer compared.
    void Counts(const Site& site, int questId, bool inTemplate) {
        Quest(site, "questId", questId);
        // Quest has already reported an unknown identifier; this return keeps it from being used
        // as an index.
        if (!db_.quests->Has(questId)) return;
        QuestUse& use = quests_[size_t(questId)];
        if (inTemplate) use.repeatable = true;
        else ++use.steps;
    }

    void CheckQuests(const Site& site, eng::Component& c, bool inTemplate) {
        // The base type covers all kinds of quest giver; the start condition further down belongs
        // to QuestClientC alone.
        if (auto* g = dynamic_cast<game::QuestClient*>(&c)) {
            Quest(site, "questId", g->questId);
            if (db_.quests->Has(g->questId)) quests_[size_t(g->questId)].givers.push_back(site.file + ": " + site.object);
        }
        if (auto* g = dynamic_cast<game::QuestClientC*>(&c)) Condition(site, "startConditionProgress", g->startConditionProgress);
        if (auto* p = dynamic_cast<game::QuestProgressiveC*>(&c)) Counts(site, p->questId, inTemplate);
        if (auto* r = dynamic_cast<game::RescueQuestC*>(&c)) Counts(site, r->questId, inTemplate);
        if (auto* n = dynamic_cast<game::QuestProgressiveNPCC*>(&c)) {
            Counts(site, n->questId, inTemplate);
            Condition(site, "startConditionProgress", n->startConditionProgress);
        }
        // This component only has to name a real quest; it does not count as a progress step.
        if (auto* s = dynamic_cast<game::SpawnFromQuestC*>(&c)) Quest(site, "questId", s->questId);
    }

    void CheckQuestsCanBePlayed() {
        // Starts at 1, so entry 0 needs neither a giver nor steps.
        for (size_t id = 1; id < quests_.size(); ++id) {
            const QuestUse& use = quests_[id];
            const std::string name =
                "templates/quests/QuestDatabase.json: quest " + std::to_string(id) + " \"" + use.name + "\"";
            if (use.givers.empty()) faults.push_back(name + ": no scene has a giver that offers it");
            // A quest that needs 5 steps with 3 placed in the scenes is a fault, unless a template
            // can supply more.
            if (!use.repeatable && use.steps < use.finishProgress)
                faults.push_back(name + ": needs " + std::to_string(use.finishProgress) + " steps, the scenes hold " +
                                 std::to_string(use.steps));
        }
    }

    // ---- Dialogue pages ----

    static bool Blank(const game::TextDialogue& p) {
        // Joins the four lines, so text in any one of them is enough. No text at all and nothing
        // but spaces both count as blank.
        return (p.textLine1 + p.textLine2 + p.textLine3 + p.textLine4).find_first_not_of(' ') == std::string::npos;
    }

    // Pages that are never shown as they stand: a giver beside a dialogue fills its pages,
    // and refusal pages show only while a start condition can refuse.
    static bool NeverShown(const eng::Component& c, std::string_view field) {
        if (dynamic_cast<const game::Dialogue*>(&c) && c.gameObject().GetComponent<game::QuestClientS>()) return true;
        // With both start conditions disabled the giver cannot refuse, so empty refusal pages are
        // fine.
        if (auto* g = dynamic_cast<const game::QuestClientC*>(&c); g && field == "beforeStartText")
            return !g->startConditionProgress.enable && !g->startConditionEvent.enable;
        return false;
    }

    // Every table of pages a talk shows has a page, and no page is blank.
    void CheckPages(const Site& site, eng::Component& c, bool inTemplate) {
        // Page tables are found by their field type, not from a list of components, so a new
        // component with such a field is audited without a change here.
        const eng::TypeInfo& pagesType = eng::TypeOf<std::vector<game::TextDialogue>>();
        for (const eng::FieldInfo& field : c.type().fields.fields) {
            if (field.type != &pagesType || NeverShown(c, field.name)) continue;
            // The cast is valid only because the field's type was compared above.
            const auto& pages = *static_cast<const std::vector<game::TextDialogue>*>(field.access(c.type().self(&c)));
            // True for an empty table too, so a template may leave its pages out entirely. Once
            // one page has text, every blank page in the table is reported.
            if (inTemplate && std::all_of(pages.begin(), pages.end(), Blank)) continue;
            if (pages.empty()) faults.push_back(site.At(field.name) + ": has no page");
            for (size_t i = 0; i < pages.size(); ++i)
                if (Blank(pages[i])) faults.push_back(site.At(field.name) + "[" + std::to_string(i) + "]: the page is blank");
        }
    }

    // ---- Event steps ----

    void CheckStep(const Site& site, const game::EventSetting& step) {
        using T = game::ParametersType;
        // The event steps on one object form a sequence, so a jump target must lie between 0 and
        // their number less one. A lone step that jumps to 5 is reported as beyond the 1 steps.
        const int steps = int(step.gameObject().GetComponents<game::EventSetting>().size());
        auto jump = [&](const char* field, int to) {
            if (to < 0 || to >= steps)
                faults.push_back(site.At(field) + ": step " + std::to_string(to) + " is beyond the " +
                                 std::to_string(steps) + " steps of the sequence");
        };
        // The general-purpose fields take their meaning from the step's type, so each type has its
        // own checks.
        switch (step.type) {
            case T::GoToEvent: jump("intVar", step.intVar); break;
            case T::ConditionCheck:
                // A condition has two possible targets, and both must lie within the sequence.
                jump("intVar3", step.intVar3);
                jump("intVar4", step.intVar4);
                break;
            // The spawn point is in stringVar2, but its fault is reported under stringVar, the
            // field given for the whole target.
            case T::ChangeScene: Scene(site, "stringVar", step.stringVar, step.stringVar2); break;
            case T::AddItem: Item(site, "intVar", step.intVar, ItType::Usable, false); break;
            case T::AddEquipment: Item(site, "intVar", step.intVar, ItType::Equipment, false); break;
            case T::AddQuest: Quest(site, "intVar", step.intVar); break;
            default: break;
        }
    }

    // ---- Sounds ----

    // Every sound file is named by some content file ("audio:sfx/hit" is sounds/sfx/hit.wav).
    void CheckEverySoundIsUsed(eng::World& world) {
        std::string text;
        // All content files are joined into one text, so a mention in any template, scene or other
        // JSON file counts as use.
        for (const std::string& file : world.files().List("", ".json")) text += *world.files().Read(file);
        for (const std::string& wav : world.files().List("sounds", ".wav")) {
            std::string name = wav.substr(std::string("sounds/").size());
            name.resize(name.size() - std::string(".wav").size());
            // The closing quote is part of the search, so "audio:sfx/hit2" does not count as a use
            // of sfx/hit.
            if (text.find("\"audio:" + name + "\"") == std::string::npos)
                faults.push_back(wav + ": no content file plays it");
        }
    }

    std::shared_ptr<eng::MemoryFileSource> files_;
    std::vector<std::string> build_;
    Databases db_;
    // Object names by scene, taken before any frame has run.
    std::map<std::string, std::set<std::string>> sceneObjects_;
    std::set<std::string> scenesWithSpawner_;
    std::vector<SceneTarget> targets_;
    std::vector<QuestUse> quests_;  // by quest identifier
};

TEST(Content, EveryShippedTemplateAndSceneLoadsWithoutError) {
    auto world = test::MakeWorld();
    std::vector<std::string> errors = eng::ValidateContent(*world);
    EXPECT_THAT(errors, ::testing::IsEmpty());
    // An empty list would let the tests that loop over the build scenes pass without checking
    // anything.
    EXPECT_FALSE(world->buildScenes().empty());
}

TEST(Content, EveryBuildSceneHasItsFile) {
    auto world = test::MakeWorld();
    for (const std::string& scene : world->buildScenes())
        EXPECT_TRUE(world->files().Read("scenes/" + scene + ".json")) << scene;
}

TEST(Content, EverythingTheContentNamesExistsAndEveryQuestCanBePlayed) {
    ContentAudit audit;
    audit.Run();
    EXPECT_THAT(audit.faults, ::testing::IsEmpty());
}

// A scene of broken objects beside the shipped content: each fault is found and named.
TEST(Content, TheAuditNamesTheFileObjectAndFieldOfEachFault) {
    // A broken object as scene JSON, and the complete fault text the audit must give for it.
    struct Case {
        const char* object;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"name": "Lost Gate", "components": [{"type": "TeleporterC", "fields": {"teleportToMap": "Nowhere"}}]})",
         "scenes/Probe.json: Lost Gate: TeleporterC.teleportToMap: scene \"Nowhere\" is not in build.json"},
        {R"({"name": "Blind Gate", "components": [{"type": "TeleporterG", "fields": {"spawnPointName": "Nobody"}}]})",
         "scenes/Probe.json: Blind Gate: TeleporterG.teleportToMap: no spawn point \"Nobody\" in scene City"},
        {R"({"name": "Mute", "components": [{"type": "DialogueC", "fields": {"message": [{"textLine1": " "}]}}]})",
         "scenes/Probe.json: Mute: DialogueC.message[0]: the page is blank"},
        {R"({"name": "Silent", "components": [{"type": "DialogueS", "fields": {"message": []}}]})",
         "scenes/Probe.json: Silent: DialogueS.message: has no page"},
        {R"({"name": "Dreamer", "components": [{"type": "QuestClientC", "fields": {"questId": 99}}]})",
         "scenes/Probe.json: Dreamer: QuestClientC.questId: quest 99 is not in the quest database"},
        {R"({"name": "Stall", "children": [{"name": "Till", "components": [
             {"type": "ShopC", "fields": {"equipmentShopSlot": [0, 999]}}]}]})",
         "scenes/Probe.json: Stall/Till: ShopC.equipmentShopSlot[1]: equipment 999 is not in the item database"},
        {R"({"name": "Loop", "components": [{"type": "EventSetting", "fields": {"type": "GoToEvent", "intVar": 5}}]})",
         "scenes/Probe.json: Loop: EventSetting.intVar: step 5 is beyond the 1 steps of the sequence"},
        {R"({"name": "Cut", "components": [{"type": "EventSetting", "fields": {
             "type": "ChangeScene", "stringVar": "Mall", "stringVar2": "Nowhere Spot"}}]})",
         "scenes/Probe.json: Cut: EventSetting.stringVar: no spawn point \"Nowhere Spot\" in scene Mall"},
    };
    auto files = test::ContentFiles();
    std::string objects;
    // Joins the objects with commas, none before the first, so that together they form one JSON
    // array.
    for (const Case& c : cases) objects += std::string(objects.empty() ? "" : ",") + c.object;
    files->Add("scenes/Probe.json", R"({"objects": [)" + objects + "]}");
    std::string build = *files->Read("build.json");
    // Adds the probe scene before the last closing bracket of the build list. The leading comma
    // relies on the list already holding a scene.
    build.insert(build.rfind(']'), R"(, "Probe")");
    files->Add("build.json", build);
    // The file is empty because the audit looks only at its name.
    files->Add("sounds/sfx/unheard.wav", "");

    ContentAudit audit(files);
    audit.Run();
    // Asks only that each expected fault is present, since the broken objects may cause further
    // faults or log lines of their own.
    for (const Case& c : cases) EXPECT_THAT(audit.faults, ::testing::Contains(std::string(c.fault)));
    EXPECT_THAT(audit.faults, ::testing::Contains(std::string("sounds/sfx/unheard.wav: no content file plays it")));
}

}  // namespace
