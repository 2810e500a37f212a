/*
 * Adds the UI component classes to the given type registry, one call per class. A new UI component
 * needs its own line and include here for this function to register it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
  types.Add<Button>();
  types.Add<Canvas>();
  types.Add<CanvasGroup>();
  // Graphic and Selectable are bases of other classes listed here, yet are registered as types in
  // their own right.
  types.Add<Graphic>();
  types.Add<Image>();
  types.Add<Outline>();
  types.Add<RectMask2D>();
  types.Add<RectTransform>();
  types.Add<ScrollRect>();
  types.Add<Scrollbar>();
  types.Add<Selectable>();
  types.Add<Text>();
  types.Add<TextMesh>();
  types.Add<Toggle>();
  types.Add<ToggleGroup>();
}

}  // namespace engine
