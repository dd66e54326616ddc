#include "engine/core/object.h"

namespace engine {

Object::Object() : anchor_(new Anchor{this, 1}) {}

Object::~Object() {
    anchor_->target = nullptr;
    if (--anchor_->refs == 0) delete anchor_;
}

}  // namespace engine
