/*
 * Derives world positions, rotations and scales from the local ones and edits the hierarchy they
 * depend on. Nothing is cached: each read of a world value walks the parent_ links again, so a
 * write to a local field shows in the next read of the object or its descendants. Points climb one
 * parent at a time through IntoParent, and InverseTransformPoint undoes the same steps from the
 * root down. The order of siblings lives in the parent's children_, or in the scene's roots_ for
 * an object without a parent, and SetParent keeps parent_ and those lists in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

PEL_REGISTER_COMPONENT(Transform)

void Transform::Reflect(TypeBuilder<Transform>& r) {
    // Just the local pose is reflected; parent_ and children_ are not registered here.
    PEL_FIELD(r, localPosition);
    PEL_FIELD(r, localRotation);
    PEL_FIELD(r, localScale);
}

namespace {
// Deeper hierarchies than this fall back to walking once per quantity.
constexpr int kMaxFlatDepth = 16;

// A transform at the origin, unrotated and unscaled, down to the bit (+0, never -0), as the
// pool's category objects are. Moving a finite point through it gives the point itself, with -0
// read as +0: adding +0 does exactly that, and skips the rotation.
bool IsIdentity(const Transform& t) {
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    constexpr uint32_t kOne = 0x3f800000u;
    const Vector3& p = t.localPosition;
    const Quaternion& q = t.localRotation;
    const Vector3& s = t.localScale;
    // The OR is zero only if all six words are; a single -0 contributes its sign bit and sends the
    // transform through the full step.
    return (bits(p.x) | bits(p.y) | bits(p.z) | bits(q.x) | bits(q.y) | bits(q.z)) == 0 &&
           bits(q.w) == kOne && bits(s.x) == kOne && bits(s.y) == kOne && bits(s.z) == kOne;
}
Vector3 PlusZero(const Vector3& v) {
    return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}
// One step up: a point in `t`'s space into its parent's.
Vector3 IntoParent(const Transform& t, const Vector3& p);

Vector3 Mul(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 Div(const Vector3& a, const Vector3& b) {
    // An axis scaled to 0 gives 0 instead of an infinity or NaN: Div({6, 5, 1}, {2, 0, 1}) is {3,
    // 0, 1}.
    auto safe = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
Vector3 IntoParent(const Transform& t, const Vector3& p) {
    if (IsIdentity(t))
        return PlusZero(p);
    // Scale first, then rotation, then position. Unrotated at (10, 0, 0) with scale 2, the point
    // (1, 0, 0) lands on (12, 0, 0).
    return t.localPosition + t.localRotation * Mul(t.localScale, p);
}
}  // namespace

Vector3 Transform::PositionUnderParent() const {
    Vector3 p = localPosition;
    // Starts at the parent, because localPosition is already in the parent's space and the
    // object's own rotation and scale don't move it.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        p = IntoParent(*t, p);
    return p;
}

void Transform::SetPositionUnderParent(const Vector3& world) {
    // Needs a parent; the inline SetPosition handles roots before calling this.
    localPosition = parent_->InverseTransformPoint(world);
}

Quaternion Transform::RotationUnderParent() const {
    if (parent_->parent_ == nullptr)
        return parent_->localRotation * localRotation;
    // Multiplied from the root down, as the product is defined.
    return parent_->rotation() * localRotation;
}

void Transform::SetRotationUnderParent(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse has to stand on the left;
    // quaternion products don't commute.
    localRotation = Quaternion::Inverse(parent_->rotation()) * world;
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Mul(parent_->lossyScale(), localScale) : localScale;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The two calls can go in either order, since each writes one local field and otherwise reads
    // just the parent chain.
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        p = IntoParent(*t, p);
    return p;
}

Vector3 Transform::RootPoint(const Vector3& local) const {
    return IntoParent(*this, local);
}

void Transform::GetWorldPoseUnderParent(const Vector3& local, Vector3& point,
                                        Quaternion& world_rotation, Vector3& world_scale) const {
    const Transform* chain[kMaxFlatDepth];
    int depth = 0;
    Vector3 p = local;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // A chain of exactly 16 still fits. On meeting a 17th transform the partial result is
        // dropped and all three values are computed again from `local`.
        if (depth == kMaxFlatDepth) {
            point = TransformPoint(local);
            world_rotation = rotation();
            world_scale = lossyScale();
            return;
        }
        chain[depth++] = t;
        p = IntoParent(*t, p);
    }
    point = p;
    // Rotation and scale are products from the root down, in the order rotation() and
    // lossyScale() take them.
    Quaternion q = chain[depth - 1]->localRotation;
    Vector3 s = chain[depth - 1]->localScale;
    // chain[depth - 1] is the root and chain[0] this object. For three levels this gives (root *
    // middle) * this, the grouping the recursive rotation() has; another grouping could round
    // differently.
    for (int i = depth - 2; i >= 0; --i) {
        q = q * chain[i]->localRotation;
        s = Mul(s, chain[i]->localScale);
    }
    world_rotation = q;
    world_scale = s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion reaches the root first, so the point is already in the parent's space when
    // this level is undone.
    Vector3 in_parent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    if (IsIdentity(*this))
        return PlusZero(in_parent);
    // The reverse of IntoParent: with position 10 and scale 2 on an unrotated axis, 12 becomes (12
    // - 10) / 2 = 1.
    return Div(Quaternion::Inverse(localRotation) * (in_parent - localPosition), localScale);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    // No position is added at any level, so moving an object or its parents doesn't change the
    // result.
    Vector3 in_parent = localRotation * Mul(localScale, local);
    return parent_ != nullptr ? parent_->TransformVector(in_parent) : in_parent;
}

void Transform::Translate(const Vector3& translation, Space relative_to) {
    if (relative_to == Space::Self) {
        // The offset is turned but not scaled, so its length is in world units even under a scaled
        // parent.
        SetPosition(position() + TransformDirection(translation));
    } else {
        SetPosition(position() + translation);
    }
}

void Transform::Rotate(const Vector3& euler_degrees, Space relative_to) {
    Quaternion q = Quaternion::Euler(euler_degrees);
    if (relative_to == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies on the left.
        localRotation = localRotation * q;
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relative_to) {
    if (relative_to == Space::Self) {
        localRotation = localRotation * Quaternion::AngleAxis(degrees, axis);
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::LookAt(const Vector3& world_target, const Vector3& world_up) {
    Vector3 direction = world_target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (direction.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, world_up));
}

void Transform::LookAt(const Transform& target, const Vector3& world_up) {
    LookAt(target.position(), world_up);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    PEL_ASSERT(index >= 0 && index < childCount(), "child index out of range");
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    size_t start = 0;
    // Each part is matched against direct children, and the first live match in sibling order is
    // taken without backtracking: if two children are named "A" and only the second holds "B",
    // "A/B" gives null.
    while (at != nullptr && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject()->name == part && !child->gameObject()->isDestroying()) {
                next = child;
                break;
            }
        }
        at = next;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

void Transform::SetParent(Transform* new_parent, bool world_position_stays) {
    if (new_parent == parent_)
        return;
    // A cycle would leave the loops that follow parent_ to the root without an end.
    if (new_parent != nullptr && new_parent->IsChildOf(*this)) {
        PEL_ASSERT(false, "SetParent would make a cycle");
        return;
    }
    // Read before relinking, because these values depend on the old parent chain.
    Vector3 world_position = position();
    Quaternion world_rotation = rotation();
    Vector3 world_scale = lossyScale();

    Scene& scene = gameObject()->scene();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        auto& roots = scene.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
    }
    parent_ = new_parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        scene.roots_.push_back(gameObject());
    }
    // The setters convert through the new parent_, so this must follow the relinking. World scale
    // 6 under a parent of scale 2 becomes local 3. Otherwise the local values stay and the world
    // pose follows the new parent.
    if (world_position_stays) {
        SetPosition(world_position);
        SetRotation(world_rotation);
        localScale = parent_ != nullptr ? Div(world_scale, parent_->lossyScale()) : world_scale;
    }
    // Called once parent_ and the sibling lists already describe the new place.
    scene.OnActiveChanged(gameObject());
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    const auto& roots = gameObject()->scene().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

namespace {
template <class V, class T>
void MoveTo(V& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // Values out of range go to the nearest end.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveTo(parent_->children_, this, index);
    } else {
        MoveTo(gameObject()->scene().roots_, gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    int count = parent_ != nullptr ? parent_->childCount()
                                   : static_cast<int>(gameObject()->scene().roots().size());
    // The count is one too many once the item is taken out, and MoveTo clamps it to the end.
    SetSiblingIndex(count);
}

std::string Transform::path() const {
    std::string out = gameObject()->name;
    // Names are put in front while climbing, so the root's name comes first, whereas Find on that
    // root expects a path without it.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        out = t->gameObject()->name + "/" + out;
    }
    return out;
}

}  // namespace engine
