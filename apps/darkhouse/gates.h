#pragma once
// The level check: proves each level (each Activity of a gameplay scene's ActivityManager)
// completable from its data, without playing.
//
// The scenes are read, not made live. From a level's start state (the file's active objects,
// the manager's Env, the activity's Enable and Disable lists, its onInit events) the check
// follows what the player can do to a fixed point: press the props that are active, usable and
// within Pick's reach of the walkable area; pick up items (setting Pick's story flags); walk
// into and out of armed trigger volumes; and what those do in turn (event lists, cutscenes and
// their activation tracks and signals, the scare and encounter triggers, the fuse box). Facts
// only ever grow ("can be active", "can be usable", "has been opened"), so anything that shuts
// again later (a self-deactivating trigger, a prop used up) is taken as still possible: the
// check finds what can never happen, not every way to get stuck. One order is checked apart:
// the room door whose key path the crowbar refuses must open before the crowbar can be had.
//
// Reach (walkable_area.h): a prop is in reach when the player can stand on a walkable point
// that a path from the start leads to, with the prop within Pick's reach and in sight; closed
// doors cut the way and the sight, and fixed props (a safe's body) hide what lies inside them.
// A volume is entered when such a point lies in it.
//
// Faults of a prop, lock or volume are reported when they hold in every level the object takes
// part in (the levels share the house). Each line: "file: object/path: level NAME: reason".
//
// A volume switched on around a spot where the player already stands needs no check of its
// own: the engine reports an overlap present when a volume comes on as an entry in the next
// physics step.
#include <string>
#include <vector>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace darkhouse {

// Checks every level of `gameplay` (whose ActivityManager lists the activities), with its
// environment scene `environment` (may be null when it has none). Appends one line per fault:
// "file: object/path: level NAME: reason".
void CheckLevels(engine::World& world, const engine::Scene& gameplay, const engine::Scene* environment,
                 std::vector<std::string>& errors);

// Whether `scene` has an ActivityManager with at least one activity: the scenes CheckLevels is for.
bool HasLevels(const engine::Scene& scene);
// The environment scene that `scene`'s EnvironmentSceneLoadManager adds, or empty.
std::string EnvironmentSceneName(const engine::Scene& scene);

}  // namespace darkhouse
