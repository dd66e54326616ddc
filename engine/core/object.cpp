/*
 * Creates each object's anchor with one count for the object itself, so the anchor outlives it
 * while Refs remain.
 */
#include "engine/core/object.h"

namespace engine {

void Anchor::Free(Anchor* a) { delete a; }

Object::Object() : anchor_(new Anchor{this, 1}) {}

Object::~Object() {
    anchor_->target = nullptr;
    if (--anchor_->refs == 0) delete anchor_;
}

}  // namespace engine
