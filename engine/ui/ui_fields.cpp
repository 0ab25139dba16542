#include "engine/ui/ui_fields.h"

namespace engine {
namespace {

// A view of a Vec2 as a field record, so x and y get their own keys and JSON paths.
struct Vec2Record {
  Vec2& value;
  void Fields(FieldVisitor& fields) {
    fields.Field("x", value.x);
    fields.Field("y", value.y);
  }
};

}  // namespace

void UiVec2Field(FieldVisitor& fields, std::string_view name, Vec2& value) {
  Vec2Record record{value};
  fields.Field(name, record);
}

void UiColorField(FieldVisitor& fields, std::string_view name, std::string_view alphaName,
                  Vec4& color) {
  Vec3 rgb(color.r, color.g, color.b);
  fields.Field(name, rgb);
  fields.Field(alphaName, color.a);
  color.r = rgb.r;
  color.g = rgb.g;
  color.b = rgb.b;
}

}  // namespace engine
