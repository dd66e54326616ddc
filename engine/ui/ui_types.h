#pragma once
namespace engine {
class TypeRegistry;
// Registers the UI component types (Canvas, RectTransform, CanvasGroup, Image, Text, Button,
// Slider and their bases Graphic and Selectable), their enums, and the scene section
// "sprites" (sprite name -> native size [w, h] in pixels).
void registerUiTypes(TypeRegistry& types);
}  // namespace engine
