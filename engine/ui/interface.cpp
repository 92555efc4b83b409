/*
 * Carries the interface through a frame. BeginFrame lays the canvases out, turns touches and the
 * mouse into pointer events and feeds typed text to the focused field; EndInterface lays out
 * again, so changes made in between reach the screen, and merges the widget records with those of
 * the immediate-mode pass. Layout fills drawables_ from back to front, and the later steps depend
 * on that order: ray casts walk it from the end, BuildWidgetRecords from the start. Layout,
 * pointers and ray casts count pixels from the bottom-left; draw records count from the top.
 */
#include "engine/ui/interface.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/ui/gui_context.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

// The first enabled component on `obj` or its ancestors that implements H.
template <class H>
H* FindHandler(GameObject* obj, Component** owner = nullptr) {
    // A null obj skips the loop, so callers can pass on a ray cast that hit nothing. The nearest
    // object wins, and within one object the component that comes first in its list.
    for (GameObject* o = obj; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) {
                if (owner) *owner = c.get();
                return h;
            }
    return nullptr;
}

// Tells which object would take an H event without sending it, so Dispatch can compare the click
// target at press with the one at release.
template <class H>
GameObject* HandlerObject(GameObject* obj) {
    Component* c = nullptr;
    return FindHandler<H>(obj, &c) ? &c->gameObject() : nullptr;
}

// Sends an event to the first handler from `obj` upward; returns the object that took it.
template <class H, class Fn>
GameObject* Execute(World& world, GameObject* obj, Fn&& fn) {
    Component* c = nullptr;
    H* h = FindHandler<H>(obj, &c);
    if (!h) return nullptr;
    world.EnsureStarted(*c);
    // Read before fn runs, so the component is not touched again after its callback.
    GameObject* at = &c->gameObject();
    fn(*h);
    return at;
}

// Fills out with obj first and its root last. A null obj gives an empty chain, which is how
// EnterExit handles a pointer that comes from nothing or goes to nothing.
void Ancestors(GameObject* obj, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* o = obj; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        out.push_back(o);
}

}  // namespace

// GuiContext receives *this while the members declared after gui_ are still unconstructed, so its
// constructor must not use them through the reference.
Interface::Interface(World& world, Input& input)
    : world_(world), input_(input), gui_(std::make_unique<GuiContext>(world, input, *this)) {
    drawables_.reserve(256);
    pointers_.reserve(11);
    samples_.reserve(11);
}

// Defined here because destroying gui_ needs the full GuiContext type, which the header only
// declares.
Interface::~Interface() = default;

void Interface::Press() {
    if (pressFrame_ == world_.time.frameCount) return;
    // The frame is marked as used before the sound is looked up, so later calls in it return early
    // even when there is no sound or no audio system.
    pressFrame_ = world_.time.frameCount;
    const AudioClip* sound = defaultSkin().pressSound.get();
    AudioSystem* audio = world_.FindSystem<AudioSystem>();
    if (sound && audio) audio->PlayInterface(*sound);
}

const GuiSkin& Interface::defaultSkin() {
    // Resolved on the first call and kept. The file is probed first, so the asset is requested
    // only when there is something to read; if either step fails the built-in skin takes over, and
    // the pointer is not null at the return.
    if (!defaultSkin_) {
        if (world_.files().Read("ui/skins/default.json")) defaultSkin_ = world_.assets().TryGet<GuiSkin>("default");
        if (!defaultSkin_) {
            builtInSkin_ = std::make_unique<GuiSkin>(GuiSkin::BuiltIn());
            defaultSkin_ = builtInSkin_.get();
        }
    }
    return *defaultSkin_;
}

void Interface::ReportMissingStyle(const GuiSkin& skin, std::string_view styleName) {
    // Keyed by skin and name without building a string: this runs every frame.
    auto& names = missingStyles_[&skin];
    if (names.find(styleName) != names.end()) return;
    names.emplace(std::string(styleName), true);
    world_.log.Warning("Unable to find style \"" + std::string(styleName) + "\" in skin \"" + skin.name + "\"");
}

Vec2 Interface::MeasureText(std::string_view text, const Font* font, int fontSize) const {
    if (measure_) return measure_(text, font, fontSize);
    size_t chars = 0, line = 0, widest = 0, lines = 1;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts an
        // accented letter of two bytes once.
        if ((c & 0xC0) == 0x80) continue;
        ++chars;
        if (c == '\n') {
            ++lines;
            line = 0;
            continue;
        }
        widest = std::max(widest, ++line);
    }
    // The widest line sets the width and the number of lines the height: "ab", a newline and "abc"
    // at size 20 measure 3 * 20 * 0.55 = 33 by 2 * 20 * 1.25 = 50. Empty text is 0 wide but still
    // one line high.
    return {float(widest) * float(fontSize) * 0.55f, float(lines) * float(fontSize) * 1.25f};
}

// ---- Canvases and layout ---------------------------------------------------------------------

void Interface::AddCanvas(Canvas& c) {
    // Adding a canvas that is already listed does nothing; a second entry would lay it out and
    // draw it twice.
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void Interface::RemoveCanvas(Canvas& c) {
    // Refs whose canvas no longer exists are swept out along with c.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

// Returns the Role bits of a component's type. The casts run once per type and the result is kept
// in roles_, so it must depend on the type alone and not on the state of one component. Bits
// combine: an Image is also a Graphic and gets 2 + 4 = 6.
uint8_t Interface::RolesOf(const Component& c) {
    const ComponentType* type = &c.type();
    for (const auto& [t, r] : roles_)
        if (t == type) return r;
    Component& m = const_cast<Component&>(c);
    uint8_t r = 0;
    if (dynamic_cast<RectTransform*>(&m)) r |= kRectTransform;
    if (dynamic_cast<Graphic*>(&m)) r |= kGraphic;
    if (dynamic_cast<Image*>(&m)) r |= kImage;
    if (dynamic_cast<Text*>(&m)) r |= kText;
    if (dynamic_cast<Selectable*>(&m)) r |= kSelectable;
    roles_.emplace_back(type, r);
    return r;
}

void Interface::Collect(GameObject& go, const Rect& screen, float scale) {
    for (auto& comp : go.components()) {
        const uint8_t r = RolesOf(*comp);
        // The role bit comes from a dynamic_cast that succeeded for this type, which is what
        // allows the plain static_cast here and in LayoutChildren.
        if (r & kGraphic) drawables_.push_back({Ref<Graphic>(static_cast<Graphic*>(comp.get())), screen, go.layer, scale, r});
        if (r & kSelectable) selectables_.push_back(static_cast<Selectable*>(comp.get()));
    }
}

void Interface::Layout() {
    drawables_.clear();
    drawablesUnderImmediate_ = 0;
    // These are raw pointers, rebuilt by each layout; ApplyTints reads them straight after the
    // Layout call in EndInterface.
    selectables_.clear();
    sortedCanvases_.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas under another canvas is reached by LayoutChildren like any other child, so only
        // root canvases go on the list and only their sortingOrder decides the drawing order.
        bool nested = false;
        for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            nested = t->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) sortedCanvases_.push_back(c);
    }
    // Stable by sorting order; an insertion sort, since std::stable_sort allocates every call.
    for (size_t i = 1; i < sortedCanvases_.size(); ++i)
        for (size_t j = i; j > 0 && sortedCanvases_[j - 1]->sortingOrder > sortedCanvases_[j]->sortingOrder; --j)
            std::swap(sortedCanvases_[j - 1], sortedCanvases_[j]);

    const float w = float(world_.screen.width), h = float(world_.screen.height);
    for (Canvas* c : sortedCanvases_) {
        float scale = 1;
        const Vec2 ref = c->referenceResolution;
        // Without a positive reference resolution the scale stays 1. Otherwise the width and
        // height ratios are blended as logarithms: a 1600 x 600 screen with an 800 x 600 reference
        // has ratios 2 and 1, so a match of 0 gives 2, 1 gives 1 and 0.5 gives about 1.41. With
        // expand the smaller ratio, 1, is used.
        if (ref.x > 0 && ref.y > 0) {
            float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
            scale = c->expand ? std::min(w / ref.x, h / ref.y)
                              : std::exp2(lw + (lh - lw) * std::clamp(c->matchWidthOrHeight, 0.0f, 1.0f));
        }
        // Only the published factor includes interfaceScale; the layout below works with the plain
        // scale.
        c->scaleFactor_ = scale * world_.screen.interfaceScale;
        Transform& t = c->transform();
        const Vec3 centre(w * 0.5f, h * 0.5f, 0);
        // A root canvas covers the screen whatever it hangs under (a stall turned to face
        // the street): screen position and upright, unturned by its parents.
        if (t.position() != centre) t.SetPosition(centre);
        // Like the position and the scale, the rotation is written only when it differs, so a
        // settled canvas leaves its transform untouched.
        if (t.rotation() != kIdentity) t.SetRotation(kIdentity);
        if (t.localScale() != Vec3(scale, scale, 1)) t.SetLocalScale({scale, scale, 1});
        // The screen in canvas units with the origin at its centre: 1600 pixels at scale 2 run
        // from -400 to 400.
        const Rect local{-w * 0.5f / scale, -h * 0.5f / scale, w / scale, h / scale};
        if (RectTransform* rt = c->GetComponent<RectTransform>()) {
            rt->rect_ = local;
            rt->screenRect_ = {0, 0, w, h};
            rt->seenVersion_ = t.version();
        }
        Collect(c->gameObject(), {0, 0, w, h}, scale);
        LayoutChildren(t, t.localToWorldMatrix(), local, scale);
        // Canvases come in ascending order, so the last one at or below the immediate-mode order
        // sets the split. With orders 0, 25 and 30, the drawables of the first two lie under the
        // pass.
        if (c->sortingOrder <= kImmediateModeOrder) drawablesUnderImmediate_ = drawables_.size();
    }
}

// Places each active child in parentRect, collects it and only then descends, so parents are drawn
// before their children and earlier siblings before later ones. An inactive child drops out with
// its whole subtree. Rects are in the parent's local units; parentToWorld turns them into pixels.
void Interface::LayoutChildren(Transform& parent, const Mat4& parentToWorld, const Rect& parentRect, float scale) {
    for (Transform* child : parent.children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        RectTransform* rt = nullptr;
        for (auto& comp : go.components())
            if (RolesOf(*comp) & kRectTransform) {
                rt = static_cast<RectTransform*>(comp.get());
                break;
            }
        Rect local;
        if (rt) {
            const Vec2 pmin(parentRect.x, parentRect.y), psize(parentRect.width, parentRect.height);
            // Anchors are fractions of the parent rect and sizeDelta is added to the span between
            // them. In a parent from -400 to 400, anchors 0 and 1 with a sizeDelta of -20 give a
            // width of 780; a pivot of 0.5 puts the reference point at 0.
            const Vec2 amin = pmin + rt->anchorMin * psize, amax = pmin + rt->anchorMax * psize;
            const Vec2 size = (amax - amin) + rt->sizeDelta;
            const Vec2 refPoint = amin + (amax - amin) * rt->pivot;
            // The transform moved by someone else: take that into the anchored position.
            const Vec3 lp = child->localPosition();
            if (child->version() != rt->seenVersion_) rt->anchoredPosition = Vec2(lp.x, lp.y) - refPoint;
            const Vec3 want(refPoint + rt->anchoredPosition, lp.z);
            if (lp != want) child->SetLocalPosition(want);
            // Stored after the write above, or the layout's own move would look like an outside
            // one next time and be taken back into anchoredPosition.
            rt->seenVersion_ = child->version();
            local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
            rt->rect_ = local;
        } else {
            const Vec3 lp = child->localPosition();
            // An object without a RectTransform passes its parent's area on, shifted into its own
            // space: a parent x of -400 and a local x of 50 give -450, which lands on -400 again
            // once the child's translation is applied.
            local = {parentRect.x - lp.x, parentRect.y - lp.y, parentRect.width, parentRect.height};
        }
        // Widgets are rarely rotated or scaled: then the corners are a translation away.
        const Vec3 lp = child->localPosition();
        const Quat q = child->localRotation();
        const Vec3 ls = child->localScale();
        Mat4 m;
        if (q == Quat(1, 0, 0, 0) && ls == Vec3(1, 1, 1)) {
            // Multiplying by a pure translation changes only the fourth column, so this equals the
            // full product below at a fraction of the cost.
            m = parentToWorld;
            m[3] += parentToWorld[0] * lp.x + parentToWorld[1] * lp.y + parentToWorld[2] * lp.z;
        } else {
            m = parentToWorld * glm::translate(Mat4(1), lp) * glm::mat4_cast(q) * glm::scale(Mat4(1), ls);
        }
        Vec2 lo(1e30f), hi(-1e30f);
        // Bits 0 and 1 of i pick the right and the upper corners. The result is the axis-aligned
        // box around all four, so a rotated widget is hit-tested by its bounding box and not by
        // its exact shape.
        for (int i = 0; i < 4; ++i) {
            Vec4 p = m * Vec4(local.x + (i & 1 ? local.width : 0), local.y + (i & 2 ? local.height : 0), 0, 1);
            lo = glm::min(lo, Vec2(p.x, p.y));
            hi = glm::max(hi, Vec2(p.x, p.y));
        }
        const Rect screen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        if (rt) rt->screenRect_ = screen;
        Collect(go, screen, scale);
        LayoutChildren(*child, m, local, scale);
    }
}

void Interface::ApplyTints() {
    for (Selectable* s : selectables_) s->ApplyTint();
}

// Turns the drawables of the last layout into draw records, in the same order. widgetRecords_ is a
// pool that keeps its size between frames; only the first widgetRecordCount_ entries belong to the
// current one.
void Interface::BuildWidgetRecords() {
    widgetRecordCount_ = widgetRecordsUnderImmediate_ = 0;
    const float h = float(world_.screen.height);
    for (size_t i = 0; i < drawables_.size(); ++i) {
        const Drawable& d = drawables_[i];
        Graphic* g = d.graphic.get();
        // Layout may have collected components that are disabled, and graphics that are neither
        // image nor text have no record to make.
        if (!g || !g->isActiveAndEnabled() || !(d.role & (kImage | kText))) continue;
        auto* image = d.role & kImage ? static_cast<Image*>(g) : nullptr;
        auto* text = image ? nullptr : static_cast<Text*>(g);
        // Growing the pool may move its records, so EndInterface takes pointers into it only after
        // this method has finished.
        if (widgetRecordCount_ == widgetRecords_.size()) widgetRecords_.emplace_back();
        DrawRecord& r = widgetRecords_[widgetRecordCount_++];
        // The split is counted again in records, since skipped drawables make the two indices
        // drift apart.
        if (i < drawablesUnderImmediate_) widgetRecordsUnderImmediate_ = widgetRecordCount_;
        r.Reset(DrawKind::Image);
        // Flips y to count from the top: on a screen 600 high, a widget at y 100 and 50 high
        // starts at 600 - 150 = 450.
        r.rect = {d.screen.x, h - (d.screen.y + d.screen.height), d.screen.width, d.screen.height};
        r.color = g->drawColor();
        if (image) {
            if (image->sprite) {
                r.texture = image->sprite->texture;
                r.uv = image->sprite->uv;
            }
            if (image->type == ImageType::Filled) {
                const float a = std::clamp(image->fillAmount, 0.0f, 1.0f);
                r.fillMethod = image->fillMethod;
                r.fillAmount = a;
                r.fillOrigin = image->fillOrigin;
                r.fillClockwise = image->fillClockwise;
                // Linear fills are cut here, so the renderer draws a plain quad.
                if (image->fillMethod == FillMethod::Horizontal) {
                    // The texture is cut by the same share as the quad, so the sprite is cropped
                    // and not squeezed. At a width of 200 and a fill of 0.25, cut is 150 and 50
                    // remain: the left part, or the right part with origin 1, which shifts x by
                    // 150.
                    const float cut = r.rect.width * (1 - a), uvCut = r.uv.width * (1 - a);
                    if (image->fillOrigin == 1) r.rect.x += cut, r.uv.x += uvCut;
                    r.rect.width -= cut;
                    r.uv.width -= uvCut;
                    r.fillAmount = 1;
                } else if (image->fillMethod == FillMethod::Vertical) {
                    const float cut = r.rect.height * (1 - a), uvCut = r.uv.height * (1 - a);
                    // Record y runs downward, so moving the top edge down keeps the lower part;
                    // origin 1 leaves it in place and keeps the upper part.
                    if (image->fillOrigin != 1) r.rect.y += cut, r.uv.y += uvCut;  // from the bottom
                    r.rect.height -= cut;
                    r.uv.height -= uvCut;
                    r.fillAmount = 1;
                }
            }
        } else {
            r.kind = DrawKind::Text;
            r.caption.assign(text->text);
            r.font = text->font ? std::string_view(text->font->name) : std::string_view();
            // The rect already got the canvas scale through its matrix, but the font size has to
            // be scaled here: 14 at a scale of 1.5 becomes 21.
            r.fontSize = int(std::lround(float(text->fontSize) * d.scale));
            r.alignment = text->alignment;
            r.wordWrap = text->wordWrap;
        }
    }
}

// ---- Ray casts ----------------------------------------------------------------------------

void Interface::Raycast(Vec2 p, std::vector<WidgetHit>& out) const {
    out.clear();
    // What is drawn last lies on top, so walking backwards yields the topmost hit first.
    for (auto it = drawables_.rbegin(); it != drawables_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Checked again here because a widget can be destroyed or disabled after the layout that
        // collected it.
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !it->screen.Contains(p)) continue;
        out.push_back({&g->gameObject(), g, g->gameObject().layer});
    }
}

GameObject* Interface::RaycastTop(Vec2 p) const {
    // hits_ is scratch space shared with IsPointerOverWidget; each call overwrites it, so its
    // contents are good only until the next ray cast.
    Raycast(p, hits_);
    return hits_.empty() ? nullptr : hits_.front().object;
}

// Looks through hits at every depth, so a widget of another layer in front does not hide one of
// the layer asked for.
bool Interface::IsPointerOverWidget(Vec2 p, int layer) const {
    Raycast(p, hits_);
    for (const WidgetHit& h : hits_)
        if (h.layer == layer) return true;
    return false;
}

// ---- Pointer events ---------------------------------------------------------------------------

void Interface::EnterExit(PointerTrack& t, GameObject* now) {
    GameObject* old = t.enter.get();
    if (old == now) return;
    Ancestors(old, chainA_);
    Ancestors(now, chainB_);
    auto sendAll = [&](GameObject* o, bool enter) {
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (enter) {
                if (auto* h = dynamic_cast<PointerEnterHandler*>(c.get())) world_.EnsureStarted(*c), h->OnPointerEnter(t.data);
            } else if (auto* h = dynamic_cast<PointerExitHandler*>(c.get())) {
                world_.EnsureStarted(*c), h->OnPointerExit(t.data);
            }
        }
    };
    for (GameObject* o : chainA_)
        if (std::find(chainB_.begin(), chainB_.end(), o) == chainB_.end()) sendAll(o, false);
    // Changed between the two passes, so exit handlers still see the old object in pointerEnter
    // and enter handlers see the new one.
    t.enter = now;
    t.data.pointerEnter = now;
    for (GameObject* o : chainB_)
        if (std::find(chainA_.begin(), chainA_.end(), o) == chainA_.end()) sendAll(o, true);
}

// Brings one pointer's track up to date and sends the events that follow from it: enter and exit
// first, then press or drag, then release and click. The press, click and drag targets found at
// the press stay in the track until the release.
void Interface::Dispatch(const Sample& s) {
    PointerTrack* t = nullptr;
    for (auto& p : pointers_)
        if (p.id == s.id) t = &p;
    if (!t) {
        pointers_.emplace_back();
        t = &pointers_.back();
        t->id = s.id;
        // A new pointer starts where it is, so its first delta is zero and not a jump from the
        // origin.
        t->last = s.position;
    }
    t->seen = true;
    PointerEventData& d = t->data;
    d.pointerId = s.id;
    d.delta = s.position - t->last;
    d.position = s.position;
    t->last = s.position;
    GameObject* hit = RaycastTop(s.position);
    EnterExit(*t, hit);

    if (s.down) {
        // A press anywhere but on the focused field ends its edit.
        if (InputField* f = focusedField(); f && (!hit || hit->GetComponentInParent<InputField>() != f))
            f->DeactivateInputField();
        d.pressPosition = s.position;
        d.dragging = false;
        GameObject* pressObj = Execute<PointerDownHandler>(world_, hit, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
        // Each kind of target is searched for separately from the hit upward, so a button in a
        // draggable panel can own the click while the panel owns the drag. If nothing takes the
        // press itself, the click target stands in for it.
        GameObject* clickObj = HandlerObject<PointerClickHandler>(hit);
        t->press = pressObj ? pressObj : clickObj;
        t->click = clickObj;
        t->drag = HandlerObject<DragHandler>(hit);
        t->pressed = true;
        d.pointerPress = t->press;
        t->pressOnWidget = hit && hit->layer == kInterfaceLayer;
    } else if (t->pressed && (d.delta.x != 0 || d.delta.y != 0) && t->drag) {
        // There is no threshold: any movement after the press sample is a drag. Dragging does not
        // rule out a click on release.
        d.dragging = true;
        Execute<DragHandler>(world_, t->drag.get(), [&](DragHandler& h) { h.OnDrag(d); });
    }
    // Not an else branch, so a press and release within one sample still send both events in the
    // same frame.
    if (t->pressed && s.up) {
        // The release goes to the object that was pressed, wherever the pointer is by now.
        if (GameObject* p = t->press.get()) Execute<PointerUpHandler>(world_, p, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
        GameObject* clickNow = HandlerObject<PointerClickHandler>(hit);
        // A click needs the press and the release to resolve to the same click target; a cancelled
        // touch gets its release but no click.
        if (!s.cancelled && clickNow && clickNow == t->click.get())
            Execute<PointerClickHandler>(world_, clickNow, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
        t->pressed = false;
        t->press.Reset();
        t->click.Reset();
        t->drag.Reset();
        d.pointerPress.Reset();
        d.dragging = false;
    }
    if (s.gone) EnterExit(*t, nullptr);
}

void Interface::DispatchPointers() {
    samples_.clear();
    for (const Touch& touch : input_.touches()) {
        bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
        samples_.push_back({touch.fingerId, touch.position, touch.phase == TouchPhase::Began, ended,
                            touch.phase == TouchPhase::Cancelled, ended});
    }
    if (!input_.mouseAsFinger()) {
        Vec3 m = input_.mousePosition();
        // The mouse sample uses id -1 and leaves gone false, so its track and hover state last
        // between presses.
        samples_.push_back({-1, {m.x, m.y}, input_.GetMouseButtonDown(0), input_.GetMouseButtonUp(0), false, false});
    }
    for (auto& p : pointers_) p.seen = false;
    for (const Sample& s : samples_) Dispatch(s);
    // Fingers that lifted (or vanished) are forgotten.
    for (size_t i = 0; i < pointers_.size();) {
        PointerTrack& p = pointers_[i];
        // The last sample with this id decides, so a finger id that ended and began again within
        // one frame keeps its track.
        bool lifted = false;
        for (const Sample& s : samples_)
            if (s.id == p.id) lifted = s.gone;
        if (p.seen && !lifted) {
            ++i;
            continue;
        }
        // A pointer with no sample this frame gets its exit events here; a lifted one already had
        // them in Dispatch. After the erase, i stays put because the next track has moved into its
        // place.
        if (!p.seen) EnterExit(p, nullptr);
        pointers_.erase(pointers_.begin() + std::ptrdiff_t(i));
    }
}

// ---- Frame points ----------------------------------------------------------------------------

void Interface::BeginFrame() {
    // Layout comes first so that ray casts test current positions. Pointer events come before
    // typing, so a press that changes the focus also decides which field gets this frame's text.
    Layout();
    DispatchPointers();
    if (InputField* f = focusedField()) {
        const bool backspace = input_.RawKeyDown(KeyFromName("backspace"));
        f->TakeTyping(input_.frameText(), backspace,
                      input_.RawKeyDown(KeyFromName("return")) || input_.RawKeyDown(KeyFromName("enter")) ||
                          input_.RawKeyDown(KeyFromName("escape")));
        if (backspace || !input_.frameText().empty()) Press();
    }
    UpdateCapture();

    const Pointer& p = input_.pointer();
    // The immediate-mode pass measures from the top-left, widgets from the bottom-left, so each
    // test gets its own form of the same point.
    const Vec2 topLeft(p.position.x, float(world_.screen.height) - p.position.y);
    bool over = gui_->PointerOver(topLeft) || IsPointerOverWidget(p.position);
    // Any pointer's held press counts, not just the primary one, even after it has slid off its
    // widget.
    for (const PointerTrack& t : pointers_)
        over = over || (t.pressed && t.pressOnWidget);
    pointerOverInterface_ = over;
}

void Interface::BeginInterface() { gui_->Begin(); }

void Interface::BeforeOnGUI(Component&) {
    gui_->SetSkin(&defaultSkin());
    // Enabled and navigable are reset with the skin, so a component's settings do not carry over
    // to the next one.
    gui_->SetEnabled(true);
    gui_->SetNavigable(false);
}

void Interface::EndInterface() {
    gui_->End();
    Layout();
    // Needs the selectables_ that Layout has just filled, and must run before BuildWidgetRecords
    // reads each graphic's drawColor.
    ApplyTints();
    BuildWidgetRecords();
    drawList_.order_.clear();
    // The list stores pointers into widgetRecords_, which hold only until the records are built
    // again.
    for (size_t i = 0; i < widgetRecordsUnderImmediate_; ++i) drawList_.order_.push_back(&widgetRecords_[i]);
    gui_->AppendRecords(drawList_.order_);
    for (size_t i = widgetRecordsUnderImmediate_; i < widgetRecordCount_; ++i)
        drawList_.order_.push_back(&widgetRecords_[i]);
    // The OnGUI pass may have moved the keyboard focus since BeginFrame.
    UpdateCapture();
}

// ---- Focus ----------------------------------------------------------------------------------

InputField* Interface::focusedField() const {
    InputField* f = focused_.get();
    // A disabled field counts as no focus even while focused_ still refers to it.
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

void Interface::Focus(InputField* field) {
    focused_ = field;
    UpdateCapture();
}

void Interface::UpdateCapture() { input_.SetKeyboardCaptured(gui_->hasKeyboardFocus() || focusedField() != nullptr); }

}  // namespace eng
