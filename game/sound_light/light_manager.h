#pragma once
// The house's lights, addressed by index, and the scene's ambient light. Triggers and props
// switch all lights, the first few, or one; a light can blink for a while (on game time, with
// the blink sound on the light channel) until its time is up or the shared BlinkOff flag is
// cleared, which ends every running blink.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/common/singleton.h"
#include "game/common/sound_ids.h"

namespace engine { class Scene; template <class T> class TypeBuilder; }

namespace game {

class LightManager : public singleton<LightManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> Lights;
    // Blinking allowed: when false, each running blink ends at its next step with its light on.
    bool BlinkOff = true;
    float intensityMultiplier = 1;
    engine::Color ambientColorBlack{0, 0, 0, 1};
    engine::Color ambientColorWhite{1, 1, 1, 1};

    // Every listed light on or off, with the bright (0.2) or the dark (0) ambient.
    void HandleLights(bool state);
    // The ambient only: lit at intensityMultiplier (clamped into [0, 8]), or dark.
    void Setlight(bool State);
    // The first `range` lights on, then each listed index (a bad one is warned about and
    // skipped); nothing is switched off and the ambient is untouched.
    void ActiveLights(int range, const std::vector<int>& specificIndices = {});
    void LightBlinking(int lightIndex, float blinkInterval, float duration);
    void CanBlink(bool state);
    void AdjustIntensity(float newIntensity);
    void SetAmbientColor(engine::Color newColor);
    void PlayLightSound(SoundIds Id);
    void StopAudio();

    static void Describe(engine::TypeBuilder<LightManager>& t);
    // The first light manager of a scene in hierarchy order (for scene checks), or null.
    static const LightManager* InScene(const engine::Scene& scene);

    static constexpr float kMaxIntensity = 8;
    static constexpr float kLitAmbient = 0.2f;

private:
    engine::Routine BlinkLight(engine::Ref<engine::GameObject> light, float blinkInterval, float duration);
    void SetAmbient(float intensity, const engine::Color& color);
};

}  // namespace game
