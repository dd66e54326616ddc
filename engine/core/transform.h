#pragma once
// Position, rotation and scale of an object, local to its parent, and the world pose derived.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform final : public Component {
public:
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Setting the value a transform already has is no change: nothing downstream looks again.
    void SetLocalPosition(const Vec3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const Quat& q) {
        const Quat n = glm::normalize(q);
        if (n == localRotation_) return;
        localRotation_ = n;
        Changed();
    }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& d, bool worldSpace = false);
    // Rotates by Euler angles, about local axes unless worldSpace.
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    // Turns forward towards the point, keeping up as close to `up` as possible.
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

    // Hierarchy, delegated to the object.
    Transform* parent() const;
    // Changes the parent; the world pose is kept when worldPositionStays, otherwise the local
    // values are kept. A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by relative path "Child/Grandchild", or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Changes whenever this transform's local values or its parent change (not its parents').
    std::uint64_t version() const { return version_; }

    ~Transform() override;

private:
    // Bumps the version and lists the transform in the world's TransformChanges.
    void Changed();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    std::uint32_t changeSlot_ = 0xFFFFFFFFu;  // in the world's TransformChanges, while listed
};

}  // namespace engine
