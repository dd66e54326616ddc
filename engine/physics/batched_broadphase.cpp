#include "engine/physics/batched_broadphase.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::physics_detail {

namespace {

// Nodes are allocated and laid out as Bullet's own tree code does, so it can free, rebalance and
// walk them as if it had made them.
btDbvtNode* NewNode() { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); }

// Where a leaf counts for the splits. A bound that is not finite counts at the origin, so the
// orderings the build sorts by stay consistent.
btVector3 SplitPoint(const btDbvtNode& leaf) {
    const btVector3 c = leaf.volume.Center();
    return std::isfinite(c.x()) && std::isfinite(c.y()) && std::isfinite(c.z()) ? c : btVector3(0, 0, 0);
}

}  // namespace

BatchedBroadphase::~BatchedBroadphase() { EndBatch(); }

bool BatchedBroadphase::BeginBatch(std::size_t expected) {
    batching_ = expected >= kMinBatch && expected * 4 >= std::size_t(m_sets[FIXED_SET].m_leaves);
    return batching_;
}

btBroadphaseProxy* BatchedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    if (!batching_)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++m_gid;
    // Straight into the still set, where Bullet would move it after two quiet steps.
    proxy->stage = STAGECOUNT;
    btDbvtNode* leaf = NewNode();
    leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    leaf->parent = nullptr;
    leaf->data = proxy;
    leaf->childs[1] = nullptr;
    proxy->leaf = leaf;
    btDbvtProxy*& list = m_stageRoots[STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
    batch_.push_back(leaf);
    return proxy;
}

void BatchedBroadphase::EndBatch() {
    batching_ = false;
    if (batch_.empty()) return;
    btDbvt& still = m_sets[FIXED_SET];
    items_.clear();
    items_.reserve(batch_.size() + std::size_t(still.m_leaves));
    // The tree there already joins the rebuild leaf by leaf; its inner nodes go.
    if (btDbvtNode* root = still.m_root) {
        std::vector<btDbvtNode*> stack{root};
        while (!stack.empty()) {
            btDbvtNode* n = stack.back();
            stack.pop_back();
            if (n->isleaf()) {
                items_.push_back({SplitPoint(*n), n});
                continue;
            }
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
            btAlignedFree(n);
        }
    }
    for (btDbvtNode* leaf : batch_) items_.push_back({SplitPoint(*leaf), leaf});
    still.m_root = Build(items_.data(), items_.data() + items_.size());
    still.m_root->parent = nullptr;
    still.m_leaves += int(batch_.size());
    batch_.clear();
    items_.clear();
}

// Top-down, splitting across the longest side of the centres' bounds at its middle, so clusters
// far apart (a room and the rows of furniture behind it) part at once. A split that leaves
// less than an eighth on one side is made at the median instead, which bounds the depth.
btDbvtNode* BatchedBroadphase::Build(Item* first, Item* last) {
    const std::ptrdiff_t n = last - first;
    if (n == 1) return first->node;
    btVector3 lo = first->center, hi = first->center;
    for (const Item* i = first + 1; i != last; ++i) {
        lo.setMin(i->center);
        hi.setMax(i->center);
    }
    const int axis = (hi - lo).maxAxis();
    const btScalar middle = (lo[axis] + hi[axis]) / 2;
    Item* mid = std::partition(first, last, [axis, middle](const Item& i) { return i.center[axis] < middle; });
    if (std::min(mid - first, last - mid) < std::max<std::ptrdiff_t>(1, n / 8)) {
        mid = first + n / 2;
        std::nth_element(first, mid, last, [axis](const Item& a, const Item& b) { return a.center[axis] < b.center[axis]; });
    }
    btDbvtNode* left = Build(first, mid);
    btDbvtNode* right = Build(mid, last);
    btDbvtNode* node = NewNode();
    Merge(left->volume, right->volume, node->volume);
    node->childs[0] = left;
    node->childs[1] = right;
    left->parent = right->parent = node;
    return node;
}

void BatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    EndBatch();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void BatchedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    EndBatch();
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage != STAGECOUNT || p->m_collisionFilterGroup != staticGroup_) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Pairs with moving proxies are found at the next step, as those of the still tree always are.
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_sets[FIXED_SET].update(p->leaf, volume);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    m_needcleanup = true;
}

void BatchedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    EndBatch();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void BatchedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    EndBatch();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void BatchedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    EndBatch();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace engine::physics_detail
