#include "foundation/messages/message.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& TypeNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

uint32_t InputMessageRegistry::GetTypeId(std::string_view name) {
    std::vector<std::string>& names = TypeNames();
    for (size_t id = 0; id < names.size(); ++id)
        if (names[id] == name)
            return static_cast<uint32_t>(id);
    names.emplace_back(name);
    return static_cast<uint32_t>(names.size() - 1);
}

std::string_view InputMessageRegistry::GetTypeName(uint32_t id) {
    const std::vector<std::string>& names = TypeNames();
    return id < names.size() ? std::string_view(names[id]) : std::string_view();
}

uint32_t InputMessageRegistry::GetTypeCount() {
    return static_cast<uint32_t>(TypeNames().size());
}

// Each type asks for its id once, while the program starts, so that the ids follow the order of
// static initialisation and no message is built before its type is known.
#define PARVEL_MESSAGE_TYPE(Type)                                          \
    uint32_t Type::TypeId() {                                              \
        static const uint32_t id = InputMessageRegistry::GetTypeId(#Type); \
        return id;                                                         \
    }                                                                      \
    namespace {                                                            \
    [[maybe_unused]] const uint32_t g_Registered##Type = Type::TypeId();   \
    }

PARVEL_MESSAGE_TYPE(CKeyDownMessage)
PARVEL_MESSAGE_TYPE(CKeyUpMessage)
PARVEL_MESSAGE_TYPE(CMouseDownMessage)
PARVEL_MESSAGE_TYPE(CMouseUpMessage)
PARVEL_MESSAGE_TYPE(CMouseMovedMessage)
PARVEL_MESSAGE_TYPE(CMouseWheelMovedMessage)
PARVEL_MESSAGE_TYPE(CMouseDoubleClickedMessage)
PARVEL_MESSAGE_TYPE(CCharacterTypedMessage)
PARVEL_MESSAGE_TYPE(CDoIdleProcessingMessage)
PARVEL_MESSAGE_TYPE(CPlaySoundMessage)

#undef PARVEL_MESSAGE_TYPE
