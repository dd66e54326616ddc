/*
 * Turns a tween described in scene data into a running one and controls it by id. Enabling, the
 * registered operations and the static helpers all end in RestartSelf, PlaySelf or PauseSelf,
 * which reuse the tween held in tween_ while it is active; the first two call Build when it is
 * not. Build picks the object and the kind of tween, applies the shared settings and stores the
 * handle. Fade has no transform to drive, so BuildFade looks up an alpha on the object's
 * components through the type registry.
 */
#include "engine/anim/tween_animation.h"

#include <memory>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// A single number fills all three axes. Input of the wrong shape reports an error and leaves `set`
// as it was, so a bad "from" counts as not given.
void FieldCodec<TweenValue>::read(const json& j, TweenValue& v, ReadContext& ctx) {
    if (j.is_number()) {
        v.value = Vec3(j.get<float>());
        v.set = true;
        return;
    }
    if (!j.is_array() || j.size() != 3) {
        ctx.Error("expected a number or an array of 3 numbers, found " + codec::Describe(j));
        return;
    }
    FieldCodec<Vec3>::read(j, v.value, ctx);
    v.set = true;
}

// The one-number form is not kept: a value read from 2 is written as a Vec3. An unset value is
// written as null.
json FieldCodec<TweenValue>::write(const TweenValue& v, const TypeRegistry& types) {
    return v.set ? FieldCodec<Vec3>::write(v.value, types) : json(nullptr);
}

// These strings are the keys and operation names that scene data uses, so renaming one breaks
// existing scenes even if the member stays the same.
void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
    t.field("id", &TweenAnimation::id)
        .field("animation", &TweenAnimation::animation)
        .field("target", &TweenAnimation::target)
        .field("from", &TweenAnimation::from)
        .field("to", &TweenAnimation::to)
        .field("relative", &TweenAnimation::relative)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("ease", &TweenAnimation::ease)
        .field("curve", &TweenAnimation::curve)
        .field("loops", &TweenAnimation::loops)
        .field("loopType", &TweenAnimation::loopType)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .field("rotateMode", &TweenAnimation::rotateMode)
        .field("vibrato", &TweenAnimation::vibrato)
        .field("randomness", &TweenAnimation::randomness)
        .field("fadeOut", &TweenAnimation::fadeOut)
        .field("onStart", &TweenAnimation::onStart)
        .field("onComplete", &TweenAnimation::onComplete)
        .op("RestartById", &TweenAnimation::RestartById)
        .op("PlayById", &TweenAnimation::PlayById)
        .op("PauseById", &TweenAnimation::PauseById)
        .op("Restart", &TweenAnimation::Restart)
        .op("Play", &TweenAnimation::Play)
        .op("Pause", &TweenAnimation::Pause);
}

void TweenAnimation::OnEnable() {
    // Enabling again starts over rather than resuming where the tween stood.
    if (autoPlay) RestartSelf();
}

namespace {
// Visits the object's animations whose id matches, or all of them for an empty id. The count is of
// matches, not of tweens that really started, since Build can fail.
template <class F>
int ForEach(GameObject& object, const std::string& tweenId, F f) {
    int n = 0;
    for (TweenAnimation* a : object.GetComponents<TweenAnimation>())
        if (tweenId.empty() || a->id == tweenId) {
            f(*a);
            ++n;
        }
    return n;
}
}  // namespace

int TweenAnimation::RestartOn(GameObject& object, const std::string& tweenId) {
    return ForEach(object, tweenId, [](TweenAnimation& a) { a.RestartSelf(); });
}
int TweenAnimation::PlayOn(GameObject& object, const std::string& tweenId) {
    return ForEach(object, tweenId, [](TweenAnimation& a) { a.PlaySelf(); });
}
int TweenAnimation::PauseOn(GameObject& object, const std::string& tweenId) {
    return ForEach(object, tweenId, [](TweenAnimation& a) { a.PauseSelf(); });
}

// Empty ids would mean "all" for the static helpers; an op called with "" matches only
// animations whose id is empty.
void TweenAnimation::RestartById(const std::string& tweenId) {
    ForEach(gameObject(), {}, [&](TweenAnimation& a) { if (a.id == tweenId) a.RestartSelf(); });
}
void TweenAnimation::PlayById(const std::string& tweenId) {
    ForEach(gameObject(), {}, [&](TweenAnimation& a) { if (a.id == tweenId) a.PlaySelf(); });
}
void TweenAnimation::PauseById(const std::string& tweenId) {
    ForEach(gameObject(), {}, [&](TweenAnimation& a) { if (a.id == tweenId) a.PauseSelf(); });
}
// These act on every TweenAnimation of the object, not just this one; RestartSelf and its siblings
// handle a single one.
void TweenAnimation::Restart() { RestartOn(gameObject()); }
void TweenAnimation::Play() { PlayOn(gameObject()); }
void TweenAnimation::Pause() { PauseOn(gameObject()); }

// An active tween is reused as built, so changes to fields such as `to` or `duration` have no
// effect on it until a new Build.
void TweenAnimation::RestartSelf() {
    if (tween_.IsActive()) tween_.Restart();
    else Build();
}

void TweenAnimation::PlaySelf() {
    if (tween_.IsActive()) tween_.Play();
    else Build();
}

// Does not build, so pausing before the first play does not hold back a later one.
void TweenAnimation::PauseSelf() { tween_.Pause(); }

bool TweenAnimation::Build() {
    // Without this check a destroyed target would read as null and the next line would animate
    // this component's own object instead.
    if (built_ && external_ && !target) return false;  // the animated object is gone
    GameObject& go = target ? *target : gameObject();
    built_ = true;
    // Recorded for the check above on a later build. A target that names this same object does not
    // count as external.
    external_ = target.get() != nullptr && target.get() != &gameObject();
    Tweens& tweens = world().get<Tweens>();
    Transform& tr = go.transform();
    // `to.set` is not consulted: when data gives no "to", the value is zero, so a Fade ends at
    // alpha 0.
    const Vec3 v = to.value;
    Tween t;
    switch (animation) {
        case TweenAnimationType::Move: t = tweens.Move(tr, v, duration); break;
        case TweenAnimationType::LocalMove: t = tweens.LocalMove(tr, v, duration); break;
        case TweenAnimationType::Rotate: t = tweens.Rotate(tr, v, duration, rotateMode); break;
        case TweenAnimationType::LocalRotate: t = tweens.LocalRotate(tr, v, duration, rotateMode); break;
        case TweenAnimationType::Scale: t = tweens.Scale(tr, v, duration); break;
        case TweenAnimationType::ShakeRotation:
            t = tweens.ShakeRotation(tr, duration, v, vibrato, randomness, fadeOut);
            break;
        case TweenAnimationType::Fade: t = BuildFade(go); break;
    }
    // tween_ is left inactive here, so the next play or restart tries to build again.
    if (!t) return false;
    // Custom has to pass the points themselves, because the enum value alone evaluates as linear.
    if (ease == Ease::Custom) t.SetEase(curve);
    else t.SetEase(ease);
    // Auto-kill is off so that a finished tween can be restarted from its captured start value.
    t.SetDelay(delay).SetLoops(loops, loopType).SetUpdate(ignoreTimeScale).SetAutoKill(false).SetRelative(relative);
    // Fade tweens a single float, so only x is used; the number form puts the same value there.
    if (from.set) {
        if (animation == TweenAnimationType::Fade) t.From(from.value.x);
        else t.From(from.value);
    }
    // Linked to this component: its callbacks never outlive it.
    t.SetLink(*this).OnStart([this] { onStart.Invoke(); }).OnComplete([this] { onComplete.Invoke(); });
    tween_ = t;
    return true;
}

// Uses the first component, in component order, that has a writable "alpha" field or a "SetAlpha"
// operation taking a float. Later matches are left alone.
Tween TweenAnimation::BuildFade(GameObject& go) {
    const TypeRegistry& types = world().types();
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        // A component may carry no type of its own; its dynamic C++ type is then looked up in the
        // registry, and unregistered ones are skipped.
        const TypeInfo* ti = c->type() ? c->type() : types.find(std::type_index(typeid(*c)));
        if (!ti) continue;
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = ti->FindField("alpha", &owner);
        if (field && field->readOnly) field = nullptr;
        const OpInfo* op = ti->FindOp("SetAlpha");
        if (op && op->arg != ArgKind::Float) op = nullptr;
        if (!field && !op) continue;
        // State shared by the getter and setter, which outlive this call. The component is held
        // through a Ref so that its destruction can be noticed, and the read context lives here
        // because each field write needs one.
        struct Alpha {
            Alpha(Component* c, const TypeRegistry& types, std::string file) : ref(c), ctx(types, std::move(file)) {}
            Ref<Component> ref;
            const FieldInfo* field = nullptr;
            const TypeInfo* owner = nullptr;
            const OpInfo* op = nullptr;
            ReadContext ctx;
        };
        auto alpha = std::make_shared<Alpha>(c, types, "Fade of " + go.path());
        alpha->field = field;
        alpha->owner = owner;
        alpha->op = op;
        // Without a writable field there is nothing to read, so the start counts as 1. The field
        // is read as JSON through the type that declares it, hence the upcast to `owner`.
        auto get = [alpha]() -> float {
            Component* comp = alpha->ref.get();
            if (!comp || !alpha->field) return 1.0f;
            const json j = alpha->field->write(alpha->owner->upcast(*comp), alpha->ctx.types);
            return j.is_number() ? j.get<float>() : 1.0f;
        };
        auto set = [alpha](float a) {
            Component* comp = alpha->ref.get();
            if (!comp) return;
            // The operation is preferred when a component offers both.
            if (alpha->op) alpha->op->call(*comp, Value(a));
            else alpha->field->read(alpha->owner->upcast(*comp), json(a), alpha->ctx);
            // The context is reused for each step of the tween, so errors left in it would pile
            // up.
            alpha->ctx.errors.clear();
        };
        return world().get<Tweens>().To(get, set, to.value.x, duration);
    }
    // Names both objects because the target may differ from the one holding this component. The
    // empty tween returned makes Build fail.
    world().log().Warning("TweenAnimation \"" + id + "\" on " + gameObject().path() + ": Fade needs a component with an alpha on " +
                          go.path());
    return Tween();
}

}  // namespace engine
