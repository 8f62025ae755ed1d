#include "objects/properties/comment_property.h"

#include <memory>

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/string_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kCommentName = "Comment";
// The property window's "Insert Property" menu offers it to every object.
constexpr auto kCommentOffer = static_cast<uint32_t>(DynamicPropertyOffer::kListed);

}  // namespace

const StringProperty& CommentProperty() {
    static const StringProperty& property = []() -> const StringProperty& {
        auto descriptor = std::make_unique<StringProperty>(
            kCommentName, 0, Property::Visibility::kShown, "", nullptr);
        descriptor->MarkDynamic();
        return static_cast<const StringProperty&>(
            DynamicPropertyTable::Global().Adopt(std::move(descriptor), kCommentOffer));
    }();
    return property;
}

void RegisterCommentProperty() {
    ClassInfo& root = *CObject::SGetClassInfo();
    auto& comment = const_cast<StringProperty&>(CommentProperty());
    if (!root.GetDynamicProperties().Contains(comment))
        root.PropagateDynamicProperty(comment, kCommentOffer);
}

DString GetComment(const CObject& object) {
    const StringProperty& comment = CommentProperty();
    if (!comment.IsOnObject(object))
        return DString();
    return comment.GetDynamic(object);
}
