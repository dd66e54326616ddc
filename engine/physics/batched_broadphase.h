#pragma once
// Bullet's two-tree broadphase, with two additions for statics:
// - proxies made inside a large batch (a loaded scene's statics) skip the tree descent each would
//   cost, and go together into the tree of still proxies, rebuilt as one balanced hierarchy when
//   the batch ends, so a collider costs about the same to load at 100,000 as at 1,000;
// - a static moved by code stays in that tree, re-inserted where it now is. Bullet would move it
//   to the tree of moving proxies, which only its per-step upkeep keeps in shape, and our world
//   steps Bullet only while something simulates.
// Private to the physics module: it includes Bullet.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

class BatchedBroadphase : public btDbvtBroadphase {
public:
    // Smaller batches, and those under a quarter of the still tree (a rebuild takes it whole),
    // insert one by one as Bullet does.
    static constexpr std::size_t kMinBatch = 32;

    // Proxies of this collision group are the statics.
    explicit BatchedBroadphase(int staticGroup) : staticGroup_(staticGroup) {}
    ~BatchedBroadphase() override;

    // Proxies created until EndBatch wait outside the trees when `expected` makes a rebuild
    // worth it, and then it returns true; otherwise they go in one by one. Any other use of the
    // broadphase ends the batch first.
    bool BeginBatch(std::size_t expected);
    void EndBatch();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    struct Item {
        btVector3 center;
        btDbvtNode* node;
    };
    btDbvtNode* Build(Item* first, Item* last);

    const int staticGroup_;
    bool batching_ = false;
    std::vector<btDbvtNode*> batch_;  // leaves made in the batch, in no tree yet
    std::vector<Item> items_;         // Build's scratch
};

}  // namespace engine::physics_detail
