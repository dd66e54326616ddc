/*
 * Derives world poses on demand by walking up the parents; no world value is cached. The world
 * setters convert into the parent's space and end in the local setters, which call Changed when a
 * value differs. Changed raises the version and lists the transform with the world for later
 * pickup. The hierarchy itself belongs to the game objects, so the parent, child and sibling
 * functions work on their lists.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

// The change list holds raw pointers to this transform and to its slot; both must be cleared
// before the memory goes.
Transform::~Transform() { world().transformChanges().Remove(changeSlot_); }

void Transform::Changed() {
    ++version_;
    TransformChanges& changes = world().transformChanges();
    // The serial rises on every change, while Add lists the transform once until the list is
    // taken.
    changes.Bump();
    changes.Add(*this, changeSlot_);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Each ancestor multiplies from the left, so the root's rotation applies last.
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return glm::normalize(q);
}

// A plain product per axis: parent 2 and own 3 give 6. Rotations between the levels are ignored,
// so skew from uneven scales does not show.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

Mat4 Transform::localToWorldMatrix() const {
    // Scales first, then rotates, then moves: with scale 2, no rotation and position (5,0,0), the
    // point (1,0,0) lands at (7,0,0).
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * m : m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }

void Transform::SetPosition(const Vec3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? Vec3(par->worldToLocalMatrix() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    Transform* par = parent();
    // Takes the parent's turn out: a world turn of 120 degrees under a parent at 90 about the same
    // axis becomes a local 30.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vec3& d, bool worldSpace) {
    // A local direction is only rotated, so the object's scale does not stretch the distance.
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    const Quat r = math::Euler(e);
    // Multiplying on the left turns about world axes, on the right about the object's own.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 d = worldPoint - position();
    // A point closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == go.parent()) return;
    // A parent cannot become a child of its own descendant.
    for (GameObject* o = np; o; o = o->parent())
        if (o == &go) return;
    // World pose and activity must be read before the relink, since they depend on the old parent
    // chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    Scene* rootScene = np ? np->scene() : (go.scene() ? go.scene() : &go.world().scenes().active());
    const bool wasActive = go.activeInHierarchy();
    go.SetParentInternal(np, rootScene);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale: world 6 under a parent of 3 becomes local 2. An axis
        // where the parent is 0 takes the world value, avoiding a division by zero.
        const Vec3 ps = np ? np->transform().lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    Changed();  // a new parent is a change even where the local values came out the same
    // A child follows its parent's activity, a root needs a live scene. Activate or Deactivate
    // runs only when the result differs from before.
    const bool nowActive = go.activeSelf() && (np ? np->activeInHierarchy() : (go.scene() && go.scene()->live()));
    if (wasActive != nowActive) {
        if (nowActive) go.world().Activate(go);
        else go.world().Deactivate(go);
    }
}

int Transform::childCount() const { return int(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = gameObject().children();
    return index >= 0 && index < int(ch.size()) ? &ch[size_t(index)]->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject().Find(path);
    return g ? &g->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform&>(*t);
}

namespace {
// Gives write access to the list that owns the object. An object without a parent must be in a
// scene.
std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject& go) {
    return go.parent() ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.parent()->children())
                       : const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.scene()->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& s = Siblings(gameObject());
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == &gameObject()) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& s = Siblings(gameObject());
    int cur = GetSiblingIndex();
    // Ownership moves out first, so the erase destroys an empty pointer and not the object.
    auto self = std::move(s[size_t(cur)]);
    s.erase(s.begin() + cur);
    // Clamped after the removal: with three siblings two remain, so a huge index becomes 2, the
    // end.
    index = std::max(0, std::min(index, int(s.size())));
    s.insert(s.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
