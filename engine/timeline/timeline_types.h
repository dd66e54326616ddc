#pragma once
namespace engine {
class TypeRegistry;
// Registers PlayableDirector with its timeline records (TimelineAsset, TimelineTrack,
// TimelineClip, TransformKey, TimelineSignal) and enumerations (TrackType, PostPlayback,
// DirectorWrapMode, DirectorUpdateMode, PlayState). Camera types must be registered too.
void registerTimelineTypes(TypeRegistry& types);
}  // namespace engine
