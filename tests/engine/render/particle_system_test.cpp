// Particle templates: counts over time, ending by themselves, stop actions.
#include "render_test_support.h"

namespace render_test {
namespace {

// An eighth of a second is exact in binary, so summed frame times hit births, deaths and ends
// exactly. A step such as 0.1 would let rounding move them by a frame.
constexpr float kFrame = 0.125f;

class Particles : public RenderFixture {
protected:
    ParticleSystem& Effect(const std::string& name, float duration, float lifetime, int count, bool loop = false) {
        GameObject& go = world.CreateObject(name);
        // Inactive while the fields are set, because activation starts playback; otherwise the
        // system would start with its default settings.
        go.SetActive(false);
        auto& p = Add<ParticleSystem>(go, "ParticleSystem");
        p.duration = duration;
        p.startLifetime = lifetime;
        p.emissionCount = count;
        p.looping = loop;
        go.SetActive(true);  // plays on awake
        return p;
    }
};

TEST_F(Particles, NonLoopingSystemEmitsEvenlyAndEndsAfterDurationPlusLifetime) {
    // Four particles born at 0, 0.25, 0.5 and 0.75 s, each living 0.5 s; the end is at 1.5 s.
    ParticleSystem& p = Effect("Sparks", 1, 0.5f, 4);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 1);  // the first comes out at once
    // A particle is gone once its age reaches its lifetime. At 0.5 s the first dies as the third
    // is born, so the count stays 2; at 1.25 s the last one, born at 0.75 s, dies.
    const int expected[] = {1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0};  // at 0.125, 0.25, ... 1.375 s
    for (size_t i = 0; i < std::size(expected); ++i) {
        world.Step(kFrame);
        EXPECT_EQ(p.particleCount(), expected[i]) << "at " << p.time();
        // Still playing at 1.25 s with no particles left: the end comes from duration plus
        // lifetime, not from the count.
        EXPECT_TRUE(p.isPlaying()) << "at " << p.time();
    }
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(p.time(), 1.5f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, RunsOnGameTime) {
    ParticleSystem& p = Effect("Dust", 0.5f, 0.5f, 2);
    // Frames still run at scale 0 but game time stands still, so even 100 of them must not age the
    // effect.
    world.time().SetTimeScale(0);
    world.Run(100, kFrame);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FLOAT_EQ(p.time(), 0);
    world.time().SetTimeScale(1);
    // 8 frames of 0.125 s make 1 s, which is the duration of 0.5 plus the lifetime of 0.5.
    world.Run(8, kFrame);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(Particles, StopActionDestroyRemovesTheSpawnedCopyAndKeepsTheTemplate) {
    GameObject& tpl = world.CreateObject("ShootParticle");
    tpl.SetActive(false);
    auto& t = Add<ParticleSystem>(tpl, "ParticleSystem");
    t.duration = 0.25f;
    t.startLifetime = 0.25f;
    t.stopAction = ParticleStopAction::Destroy;
    // A Ref tests false once its object is destroyed, which lets the checks below ask about the
    // copy after it has gone.
    Ref<GameObject> shot = world.Instantiate(tpl);
    // The copy takes the template's inactive state, so it has to be activated before it plays.
    shot->SetActive(true);
    ASSERT_TRUE(shot->GetComponent<ParticleSystem>()->isPlaying());

    world.Run(3, kFrame);
    EXPECT_TRUE(shot);
    world.Step(kFrame);  // over at 0.5 s; gone at the end of that frame
    EXPECT_FALSE(shot);
    EXPECT_NE(world.FindPath("ShootParticle"), nullptr);
    EXPECT_FALSE(t.isAlive());
}

TEST_F(Particles, StopActionDisableDeactivatesTheObject) {
    ParticleSystem& p = Effect("Smoke", 0.125f, 0.125f, 1);
    // Set after playback has begun, which works because the action matters only when the effect
    // ends, here at 0.125 + 0.125 = 0.25 s.
    p.stopAction = ParticleStopAction::Disable;
    world.Run(2, kFrame);
    EXPECT_FALSE(p.gameObject().activeSelf());
    p.gameObject().SetActive(true);  // plays again on being enabled
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(Particles, LoopingSystemPlaysUntilStoppedThenItsParticlesLiveOut) {
    ParticleSystem& p = Effect("Fire", 0.5f, 1, 4, true);
    p.stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> go = &p.gameObject();
    world.Run(80, kFrame);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 8);  // 4 per 0.5 s pass, each living 1 s

    // Stop ends the emission at once but leaves living particles alone, so isPlaying and isAlive
    // differ from here on, and the stop action waits for the last particle.
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isAlive());
    // 7 frames are 0.875 s, one frame short of the 1 s lifetime, so the object must still exist.
    world.Run(7, kFrame);
    EXPECT_TRUE(go);
    world.Step(kFrame);  // the last one, born just before Stop, dies 1 s after it
    EXPECT_FALSE(go);
}

TEST_F(Particles, ZeroDurationIsOneBurst) {
    // With no duration to spread them over, all 30 particles come out on activation, before any
    // frame has run.
    ParticleSystem& p = Effect("Hit", 0, 0.25f, 30);
    EXPECT_EQ(p.particleCount(), 30);
    world.Run(2, kFrame);
    EXPECT_FALSE(p.isAlive());
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, SettingsComeFromSceneData) {
    Load(R"({ "objects": [ { "name": "Fx", "components": [ { "type": "ParticleSystem", "duration": 2, "looping": true,
        "startLifetime": 0.5, "emissionCount": 6, "playOnAwake": false, "stopAction": "Destroy" } ] } ] })");
    auto* p = world.FindPath("Fx")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->looping);
    EXPECT_EQ(p->emissionCount, 6);
    EXPECT_EQ(p->stopAction, ParticleStopAction::Destroy);
    // Starts the system through the operation registered under the name "Play" instead of the C++
    // method, so the registration is tested too.
    ASSERT_TRUE(world.types().find("ParticleSystem")->FindOp("Play")->call(*p, Value()));
    EXPECT_TRUE(p->isPlaying());
}

}  // namespace
}  // namespace render_test
