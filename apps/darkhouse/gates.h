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
// check finds what can never happen, not every way to get stuck.
//
// Reach: the navigation mesh is built from the scenes' NavMeshSource boxes as at the level's
// start, with every door that has not been opened yet added as an obstacle box over its panel
// (doors are not carved in the game's own mesh; the check cuts the way at closed doors this
// way). A prop is in reach when the walkable point nearest to it that a path from the start
// reaches lies, at eye height, within Pick's detectDistance (plus its sweep radius) of the
// prop's collider bounds; a volume is entered when that point lies inside the volume's bounds
// widened by the player's capsule radius. Sight lines (walls between the eye and a prop, a
// prop inside a closed cupboard) are not tested.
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
