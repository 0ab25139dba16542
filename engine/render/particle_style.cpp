/*
 * Hands the look of the dots to a field visitor, with colour and alpha going through one helper.
 */
#include "engine/render/particle_style.h"

#include "engine/core/fields.h"
#include "engine/ui/ui_fields.h"

namespace engine {

void ParticleStyle::Fields(FieldVisitor& fields) {
  UiColorField(fields, "color", "alpha", color);
  fields.Field("size", size);
  fields.Field("grow", grow);
  fields.Field("fadeWithAge", fadeWithAge);
}

}  // namespace engine
