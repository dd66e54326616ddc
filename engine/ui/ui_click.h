#pragma once
// A scripted click on a widget, routed like a real touch: a press and a release at the centre
// of the widget's rect. Used by the headless runner's "click" step.
#include <string>

namespace engine {

class World;
class GameObject;

// Returns an empty text when the press landed on the widget (or one of its children), even if
// the widget did not react (not interactable). Otherwise nothing is pressed and the text says
// why: not active, not on an enabled canvas, off screen, taking no pointer events there, or
// covered by another object (named by its path).
std::string ClickWidget(World& world, GameObject& widget);

}  // namespace engine
