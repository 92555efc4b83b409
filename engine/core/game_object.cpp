/*
 * Implements the pose arithmetic and hierarchy of transforms, message delivery to an object's
 * components, and the component calls that forward to the world's scheduler. A transform stores
 * only its local pose; world values are worked out by recursing through the parents, and world
 * setters convert back to local before storing. Changes to a local pose or parent end in Changed,
 * which tells the world. Messages, named routines and delayed calls all look up a registered
 * method by name on the component's type.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace eng {

// ---- Transform -----------------------------------------------------------------------

Transform::~Transform() {
    owner_.world().ForgetTransform(*this);
}

// Bumps this transform's version only. A child's world pose moves with its parent although nothing
// is counted on the child here.
void Transform::Changed() {
    ++version_;
    owner_.world().NoteTransformChange(*this);
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(Quat q) {
    // Normalizing stops rounding errors from building up when rotations are multiplied again and
    // again, as Rotate does.
    localRotation_ = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// Scales multiply axis by axis and ignore rotation. Under a parent scaled (2,1,1), a child turned
// 90 degrees about z still reports (2,1,1), though its own y axis is the stretched one.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
void Transform::SetRotation(Quat q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vec3 delta, Space space) {
    // The delta is rotated but not scaled, so a Self step of 1 is one world unit along the
    // object's own axis.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    else SetRotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 d = worldPoint - position();
    // A point within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = AngleAxis(degrees, axis);
    // Swings the offset from the pivot: (3,0,0) turned 180 degrees about y around (1,0,0) lands on
    // (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

Mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    // The ancestors are undone first, from the root down, then this transform's own steps in
    // reverse: translation, rotation, scale.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; it yields 0 rather than an infinity that would
    // spread into stored positions.
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return unrotated * Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::TransformVector(Vec3 v) const {
    Vec3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the walks up the parents endless, so callers must rule it out; assert
    // does nothing when NDEBUG is defined.
    assert((!newParent || !newParent->IsChildOf(*this)) && "a transform cannot be parented to its own descendant");
    // The world pose has to be read before relinking, since these getters go through the old
    // parent.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be
        // divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        SetLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    }
    // Needed even when the local pose is kept, because the new parent alone moves the object in
    // the world.
    Changed();
    owner_.world().RefreshActive(owner_);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Follows direct children one name at a time, and an empty path returns this transform. The first
// child with a matching name is taken without going back: if two are called "Arm" and only the
// second has a "Hand", "Arm/Hand" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_.name == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return size_t(std::find(c.begin(), c.end(), this) - c.begin());
}

// ---- GameObject ----------------------------------------------------------------------

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept because the world is told both the old and the new one.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_.ChangeTag(*this, old);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

Component& GameObject::AddComponent(const ComponentType& type) { return world_.AttachComponent(*this, type); }

// Returns true when at least one component's method was called. The enabled flag is not looked at,
// so disabled components are reached too.
bool GameObject::DeliverMessage(std::string_view msg, const Arg& arg) {
    if (!activeInHierarchy_ || prototype_) return false;
    bool handled = false;
    // Indexing and rereading the size keep the loop valid when a handler adds components to this
    // object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        const MethodInfo* m = c->type().methods.Find(msg);
        if (!m) continue;
        Arg converted;
        // A component that cannot take the argument is logged and skipped; the others still get
        // the message.
        if (!ConvertArg(arg, m->param, converted)) {
            world_.log.Error("Message " + std::string(msg) + " to " + name + ": " + c->type().name + " takes " +
                             ArgKindName(m->param) + ", not " + ArgKindName(KindOf(arg)));
            continue;
        }
        m->call(*c, converted);
        handled = true;
        // A handler may have deactivated the object, and then the remaining components get
        // nothing.
        if (!activeInHierarchy_) break;
    }
    return handled;
}

void GameObject::SendMessage(std::string_view msg, const Arg& arg) { DeliverMessage(msg, arg); }

void GameObject::BroadcastMessage(std::string_view msg, const Arg& arg) {
    // A handler may destroy this object, so the reference is tested before its children are
    // touched.
    Ref<GameObject> self(this);
    DeliverMessage(msg, arg);
    if (!self) return;
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().BroadcastMessage(msg, arg);
}

void GameObject::SendMessageUpwards(std::string_view msg, const Arg& arg) {
    for (Transform* t = &transform_; t; t = t->parent()) t->gameObject().DeliverMessage(msg, arg);
}

// ---- Component --------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

RoutineId Component::StartRoutine(Routine routine) {
    // The returned 0 is the "none" id.
    if (!owner_->activeInHierarchy() || owner_->isPrototype()) {
        world().log.Error("Cannot start a routine on inactive object " + owner_->name);
        return 0;
    }
    return world().scheduler().Start(*this, std::move(routine));
}

bool Component::StartRoutine(std::string_view name, const Arg& arg) {
    const MethodInfo* m = type().methods.Find(name);
    Arg converted;
    // An unknown name, a method that is not a routine and an unsuitable argument all end in the
    // same log line.
    if (!m || !m->isRoutine || !ConvertArg(arg, m->param, converted)) {
        world().log.Error("No routine " + std::string(name) + " on " + type().name);
        return false;
    }
    if (!owner_->activeInHierarchy()) {
        world().log.Error("Cannot start a routine on inactive object " + owner_->name);
        return false;
    }
    // The name is passed along so that StopRoutine can later find the routine by it.
    world().scheduler().Start(*this, m->routine(*this, converted), std::string(name));
    return true;
}

// The id alone selects the routine; this component is not passed on.
void Component::StopRoutine(RoutineId id) { world().scheduler().Stop(id); }
void Component::StopRoutine(std::string_view name) { world().scheduler().StopNamed(*this, name); }
void Component::StopAllRoutines() { world().scheduler().StopAll(*this); }
bool Component::IsRunning(RoutineId id) const { return world().scheduler().IsRunning(id); }

void Component::Invoke(std::string_view name, float delay) {
    // The name is resolved now, so an unknown one is logged at the call and not after the delay.
    const MethodInfo* m = type().methods.Find(name);
    if (!m) {
        world().log.Error("No operation " + std::string(name) + " on " + type().name + " to invoke");
        return;
    }
    world().scheduler().Invoke(*this, *m, delay);
}
void Component::CancelInvoke() { world().scheduler().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view name) {
    // An empty name cancels nothing; the overload without arguments is the one that takes no name.
    if (!name.empty()) world().scheduler().CancelInvoke(*this, name);
}
bool Component::IsInvoking(std::string_view name) const { return world().scheduler().IsInvoking(*this, name); }

}  // namespace eng
