/*
 * Gives readers a fill within range, copies the sprite size into the UiRect beside the image, and
 * ties the image's settings to their data keys.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_rect.h"

namespace engine {

float UiImage::FillAmount() const {
  // SetFillAmount and data store the number unclamped, so 1.3 is read as 1 here.
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
  if (UiRect* rect = GetComponent<UiRect>()) rect->size = nativeSize;
}

void UiImage::Fields(FieldVisitor& fields) {
  UiColorField(fields, "color", "alpha", color);
  fields.Field("sprite", sprite);
  fields.Field("fillMethod", fillMethod);
  fields.Field("fillAmount", fillAmount);
  UiVec2Field(fields, "nativeSize", nativeSize);
  fields.Field("catchesPointer", catchesPointer);
  fields.Field("rotation", rotation);
}

}  // namespace engine
