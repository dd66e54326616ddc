/*
 * Enters the util component types into the registry under the names that scene data uses for them.
 * The scene checker rejects a component type it does not know, so a new component needs its own
 * line here. Two further calls add the checks that go with AddorGetRigidbody and BowlsHandle.
 */
#include "game/util/util_types.h"

#include "engine/core/type_registry.h"
#include "game/util/addor_get_rigidbody.h"
#include "game/util/animation_event_triggers.h"
#include "game/util/bowls_handle.h"
#include "game/util/candles_light.h"
#include "game/util/coins_counter_manager.h"
#include "game/util/delay_task_triggers.h"
#include "game/util/destroy_camera.h"
#include "game/util/destroy_on_load.h"
#include "game/util/destroy_on_time.h"
#include "game/util/event_triggers.h"
#include "game/util/fov_func_handle.h"
#include "game/util/fps.h"
#include "game/util/generate_colliders.h"
#include "game/util/rotate_tyres.h"
#include "game/util/skin_mesh_to_mesh.h"
#include "game/util/trigger_events.h"
#include "game/util/ui_gathering.h"

namespace game {

void registerUtilTypes(engine::TypeRegistry& types) {
    // The strings are the lookup names, separate from the C++ names; changing one breaks data that
    // still uses the old text.
    types.add<EventTriggers>("EventTriggers");
    types.add<TriggerEvents>("TriggerEvents");
    types.add<DelayTaskTriggers>("DelayTaskTriggers");
    // AnimationEvents goes in through record, unlike the types around it, which use add.
    types.record<AnimationEvents>("AnimationEvents");
    types.add<AnimationEventTriggers>("AnimationEventTriggers");
    types.add<DestroyOnLoad>("DestroyOnLoad");
    types.add<DestroyOnTime>("DestroyOnTime");
    types.add<DestroyCamera>("DestroyCamera");
    types.add<AddorGetRigidbody>("AddorGetRigidbody");
    types.add<BowlsHandle>("BowlsHandle");
    types.add<CandlesLight>("CandlesLight");
    types.add<UIGathering>("UIGathering");
    types.add<SkinMeshToMesh>("SkinMeshToMesh");
    types.add<RotateTyres>("RotateTyres");
    types.add<CoinsCounterManager>("CoinsCounterManager");
    types.add<FOV_Func_Handle>("FOV_Func_Handle");
    types.add<GenerateColliders>("GenerateColliders");
    types.add<FPS>("FPS");
    registerAddorGetRigidbodyCheck(types);
    registerBowlsHandleCheck(types);
}

}  // namespace game
