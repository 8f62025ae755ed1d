/*
 * The built-in services of the belt: the items live in a vector and one piece is held for mouse 0,
 * both owned here until taken.
 */
#include "game/board/conveyor/conveyor_services.h"

#include "game/board/parvel_shape.h"
#include "props/installed_hooks.h"

// Defined here, where the piece types are complete, as the owning pointers need to destroy them.
ConveyorServices::~ConveyorServices() = default;

const ConveyorSettings& ConveyorServices::GetSettings() {
    static const ConveyorSettings defaults;
    return defaults;
}

std::uint32_t ConveyorServices::GetItemCount() {
    return static_cast<std::uint32_t>(m_Items.size());
}

CProp* ConveyorServices::GetItem(std::uint32_t index) {
    return index < m_Items.size() ? m_Items[index].get() : nullptr;
}

void ConveyorServices::InsertItem(std::uint32_t index, std::unique_ptr<CProp> item) {
    // An index past the end appends: 9 on a belt of 3 becomes 3.
    if (index > m_Items.size())
        index = static_cast<std::uint32_t>(m_Items.size());
    m_Items.insert(m_Items.begin() + index, std::move(item));
}

std::unique_ptr<CProp> ConveyorServices::TakeItem(std::uint32_t index) {
    if (index >= m_Items.size())
        return nullptr;
    // Moved out first, since erasing the slot would destroy an item still in it.
    std::unique_ptr<CProp> item = std::move(m_Items[index]);
    m_Items.erase(m_Items.begin() + index);
    return item;
}

CPropParvelShape* ConveyorServices::GetShapeOnMouse(std::uint32_t mouse) {
    return mouse == 0 ? m_ShapeOnMouse.get() : nullptr;
}

void ConveyorServices::SetShapeOnMouse(std::unique_ptr<CPropParvelShape> shape,
                                       std::uint32_t mouse) {
    if (mouse == 0)
        m_ShapeOnMouse = std::move(shape);
}

std::unique_ptr<CPropParvelShape> ConveyorServices::TakeShapeOnMouse(std::uint32_t mouse) {
    // Taking leaves the mouse empty, so a second call gives null.
    return mouse == 0 ? std::move(m_ShapeOnMouse) : nullptr;
}

std::unique_ptr<ConveyorServices> SetConveyorServices(std::unique_ptr<ConveyorServices> services) {
    return InstalledHooks<ConveyorServices>::Set(std::move(services));
}

ConveyorServices& GetConveyorServices() {
    return InstalledHooks<ConveyorServices>::Get();
}
