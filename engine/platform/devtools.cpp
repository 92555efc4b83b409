/*
 * Times the phases of a frame and draws the developer windows with ImGui. FrameDone turns the time
 * points stamped during the frame into milliseconds, which Draw prints above the object tree. A
 * click in the tree stores a packed handle, and Draw resolves it again each frame to fill the
 * inspector. There EditRecord and EditValue call each other down through nested fields and write
 * straight into the live object, while a text that fails to load leaves its message in error_ for
 * the bottom of the window.
 */
#include "engine/platform/devtools.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/dev_sections.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/gl_frame.h"
#include "engine/ui/gui.h"

namespace eng {

namespace {
// A time point still at zero was never stamped. That case and a reversed pair, such as a stamp
// left from an earlier frame, count as 0 ms instead of a huge or negative time.
double Ms(FrameProfiler::Clock::time_point a, FrameProfiler::Clock::time_point b) {
    if (a.time_since_epoch().count() == 0 || b.time_since_epoch().count() == 0 || b < a) return 0;
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Goes through the type's own Save, so the text is the value's JSON form on one line.
std::string Describe(const TypeInfo& type, const void* value) {
    Json j;
    type.Save(value, j);
    return j.dump();
}

// Edits one value in place; returns false when the value is shown read-only.
void EditValue(const char* label, const TypeInfo& type, void* value, bool editable, World& world, std::string& error,
               int depth);

// Passes depth on unchanged: the caller that opened a tree node for this record has already added
// one.
void EditRecord(const RecordInfo& rec, void* owner, bool editable, World& world, std::string& error, int depth) {
    for (const FieldInfo& f : rec.fields)
        EditValue(f.name.c_str(), *f.type, f.access(owner), editable, world, error, depth);
}

// Shows the value as JSON and loads it back only when Enter is pressed. ImGui holds the text being
// typed, so rebuilding the buffer from the value each frame does not disturb it. Text that is not
// JSON throws in the parse, before Load is given the value.
void EditAsText(const char* label, const TypeInfo& type, void* value, bool editable, World& world, std::string& error) {
    std::string text = Describe(type, value);
    char buf[512];
    std::strncpy(buf, text.c_str(), sizeof buf - 1);
    // strncpy writes no terminator when the text fills the space it is given.
    buf[sizeof buf - 1] = 0;
    if (ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue) && editable) {
        LoadContext ctx(world, "developer overlay");
        LoadContext::Scope s(ctx, label);
        try {
            type.Load(value, Json::parse(buf), ctx);
            // An old message stays in the inspector until some text edit loads without an
            // exception.
            error.clear();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
}

void EditValue(const char* label, const TypeInfo& type, void* value, bool editable, World& world, std::string& error,
               int depth) {
    // The address serves as ID, since labels repeat: element 0 of two arrays is labelled "0" in
    // both.
    ImGui::PushID(value);
    switch (type.kind) {
        case TypeKind::Int:
            ImGui::InputInt(label, static_cast<int*>(value));
            break;
        case TypeKind::Float:
            ImGui::DragFloat(label, static_cast<float*>(value), 0.05f);
            break;
        case TypeKind::Bool:
            ImGui::Checkbox(label, static_cast<bool*>(value));
            break;
        case TypeKind::String: {
            auto& s = *static_cast<std::string*>(value);
            char buf[512];
            std::strncpy(buf, s.c_str(), sizeof buf - 1);
            buf[sizeof buf - 1] = 0;
            if (ImGui::InputText(label, buf, sizeof buf)) s = buf;
            break;
        }
        case TypeKind::Vec2:
            // The vector, rectangle and colour cases hand ImGui a pointer to the first float,
            // which relies on the components lying next to each other in memory.
            ImGui::DragFloat2(label, static_cast<float*>(value), 0.05f);
            break;
        case TypeKind::Vec3:
            ImGui::DragFloat3(label, static_cast<float*>(value), 0.05f);
            break;
        case TypeKind::Vec4:
        case TypeKind::Rect:
            ImGui::DragFloat4(label, static_cast<float*>(value), 0.05f);
            break;
        case TypeKind::Color:
            ImGui::ColorEdit4(label, static_cast<float*>(value));
            break;
        // Edited as Euler angles, and converted back only when a drag changes them, so merely
        // showing a rotation never rewrites it.
        case TypeKind::Quat: {
            auto& q = *static_cast<Quat*>(value);
            Vec3 e = EulerAngles(q);
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) q = Euler(e);
            break;
        }
        case TypeKind::Array:
            // Component fields start at depth 0, so nodes open at depths 0 to 5 and deeper arrays
            // and records are not drawn. The label alone is the node's ID; the size is only in the
            // visible text, so the node stays open when the size changes.
            if (depth < 6 && ImGui::TreeNode(label, "%s [%zu]", label, type.Size(value))) {
                for (size_t i = 0; i < type.Size(value); ++i) {
                    std::string name = std::to_string(i);
                    EditValue(name.c_str(), *type.element(), type.At(value, i), editable, world, error, depth + 1);
                }
                ImGui::TreePop();
            }
            break;
        case TypeKind::Record:
            if (depth < 6 && ImGui::TreeNode(label)) {
                EditRecord(*type.record(), value, editable, world, error, depth + 1);
                ImGui::TreePop();
            }
            break;
        case TypeKind::Enum:
        case TypeKind::LayerMask:
            EditAsText(label, type, value, editable, world, error);
            break;
        default:
            ImGui::LabelText(label, "%s", Describe(type, value).c_str());
            break;
    }
    ImGui::PopID();
}
}  // namespace

// Neighbouring phases share a time point, so with every stamp in order they add up to the total.
// Each physics step overwrites physicsEnd_, so the physics phase spans all steps of the frame.
// With no step, beginFrame_ stands in: physics is 0 and update is measured from there.
void FrameProfiler::FrameDone(Clock::time_point rendered, Clock::time_point presented) {
    Phases p;
    Clock::time_point physicsEnd = physicsEnd_.time_since_epoch().count() ? physicsEnd_ : beginFrame_;
    p.input = Ms(start_, beginFrame_);
    p.physics = Ms(beginFrame_, physicsEnd);
    p.update = Ms(physicsEnd, afterUpdate_);
    p.lateUpdate = Ms(afterUpdate_, beginInterface_);
    p.interface = Ms(beginInterface_, endInterface_);
    p.endFrame = Ms(endInterface_, endFrame_);
    p.render = Ms(endFrame_, rendered);
    p.present = Ms(rendered, presented);
    p.total = Ms(start_, presented);
    last_ = p;
    frameTimes_.Add(p.total);
    stepTimes_.Add(Ms(start_, endFrame_));
}

// Holds a packed handle instead of a pointer, so no object address is kept from one frame to the
// next; 0 means no selection.
void DevTools::Select(GameObject* obj) {
    selected_ = obj ? obj->handle().Packed() : 0;
}

GameObject* DevTools::selected() const {
    return Ref<GameObject>::FromHandle(Handle::FromPacked(selected_)).get();
}

bool DevTools::editable() const {
    return paused || world_.time.timeScale == 0;
}

// Draws one object and, when its node is open, its children by recursion. The object's address is
// the node ID, so objects of the same name stay separate.
void DevTools::ObjectNode(GameObject& obj) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (obj.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (obj.handle().Packed() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    bool open = ImGui::TreeNodeEx(&obj, flags, "%s", obj.name.c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it must come before the children are drawn.
    if (ImGui::IsItemClicked()) selected_ = obj.handle().Packed();
    if (open) {
        for (Transform* child : obj.transform().children()) ObjectNode(child->gameObject());
        ImGui::TreePop();
    }
}

void DevTools::Draw(const FrameStats& last, const FrameProfiler* profiler) {
    if (!shown) return;
    // Lengths below are meant for a 16 pixel font: at 24 pixels s is 1.5 and a width of 340
    // becomes 510.
    float s = ImGui::GetFontSize() / 16.0f;
    // Below the game's status display, which fills the top-left corner 130 interface units down.
    const float top = 130 * gui::ScaleFor(world_.screen.width, world_.screen.height) + 10 * s;
    ImGui::SetNextWindowPos(ImVec2(10 * s, top), ImGuiCond_FirstUseEver);
    // On a small screen the windows shrink to what is left below it.
    const float room = std::max(120 * s, float(world_.screen.height) - top - 10 * s);
    // Applies only until ImGui has a remembered layout for the window. With s and the interface
    // scale both 1, a screen 400 high has top at 140 and room for 250, so the window gets 250
    // instead of 440.
    ImGui::SetNextWindowSize(ImVec2(340 * s, std::min(440 * s, room)), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer")) {
        if (profiler) {
            const auto& p = profiler->last();
            ImGui::Text("frame %.2f ms", p.total);
            ImGui::Text("input %.2f  physics %.2f  update %.2f", p.input, p.physics, p.update);
            ImGui::Text("late %.2f  interface %.2f  end %.2f", p.lateUpdate, p.interface, p.endFrame);
            ImGui::Text("render %.2f  present %.2f", p.render, p.present);
        }
        ImGui::Text("draw calls %d (scene %d, interface %d)", last.drawCalls(), last.scene.drawCalls,
                    last.interfaceDrawCalls);
        ImGui::Text("drawn parts %d  triangles %d", last.scene.instances, last.scene.triangles);
        ImGui::Text("objects %zu  scene %s", world_.objectCount(), world_.activeScene().c_str());
        ImGui::Checkbox("Pause", &paused);
        ImGui::SameLine();
        ImGui::Text("time scale %.2f", world_.time.timeScale);
        if (const DevSections* extra = world_.FindSystem<DevSections>()) {
            for (const DevSections::Section& section : extra->sections()) {
                if (!ImGui::CollapsingHeader(section.title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
                // One string serves all sections, so the previous section's text must go first.
                sectionText_.clear();
                section.write(world_, sectionText_);
                ImGui::PushTextWrapPos(0);  // long lines wrap at the window's edge
                ImGui::TextUnformatted(sectionText_.c_str());
                ImGui::PopTextWrapPos();
            }
        }
        ImGui::Separator();
        if (ImGui::BeginChild("objects")) {
            // Only objects without a parent start here; ObjectNode reaches the rest.
            for (GameObject* obj : world_.objects())
                if (!obj->transform().parent()) ObjectNode(*obj);
        }
        ImGui::EndChild();
    }
    // ImGui wants End after every Begin, even one that returned false for a collapsed window; the
    // same holds for EndChild.
    ImGui::End();

    GameObject* sel = selected();
    if (!sel) return;
    ImGui::SetNextWindowPos(ImVec2(360 * s, top), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380 * s, std::min(420 * s, room)), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        bool edit = editable();
        ImGui::Text("%s  tag %s  layer %d%s", sel->name.c_str(), sel->tag().c_str(), sel->layer,
                    edit ? "" : "  (pause to edit)");
        // This is what makes most fields read-only while the game runs: of the editors below, only
        // EditAsText looks at the flag itself. The local copy keeps this call paired with
        // EndDisabled.
        if (!edit) ImGui::BeginDisabled();
        bool active = sel->activeSelf();
        if (ImGui::Checkbox("active", &active)) sel->SetActive(active);
        Transform& t = sel->transform();
        // These are copies, written back through the Transform's setters and only when a widget
        // reports a change.
        Vec3 p = t.localPosition(), e = t.localEulerAngles(), sc = t.localScale();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
        if (ImGui::DragFloat3("scale", &sc.x, 0.05f)) t.SetLocalScale(sc);
        for (auto& c : sel->components()) {
            // Every component has a checkbox with the same hidden label, and two may share a type
            // name, so the component's address separates their IDs.
            ImGui::PushID(c.get());
            bool on = c->enabled();
            if (ImGui::Checkbox("##enabled", &on)) c->SetEnabled(on);
            ImGui::SameLine();
            if (ImGui::CollapsingHeader(c->type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                EditRecord(c->type().fields, c.get(), edit, world_, error_, 0);
            ImGui::PopID();
        }
        if (!edit) ImGui::EndDisabled();
        if (!error_.empty()) ImGui::TextWrapped("%s", error_.c_str());
    }
    ImGui::End();
}

}  // namespace eng
