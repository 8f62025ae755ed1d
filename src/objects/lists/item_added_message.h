#pragma once
// Announces that a named list gained an item while the program runs; the dictionaries of block
// streams listen for it and send the list's names again.

#include <cstdint>

#include "foundation/messages/message.h"

class VirtualArray;

class CItemAddedToVirtualArrayMessage : public CMessage {
public:
    static uint32_t TypeId();
    CItemAddedToVirtualArrayMessage(VirtualArray& list, uint32_t index)
        : CMessage(TypeId()), m_List(&list), m_Index(index) {}

    VirtualArray& GetList() const { return *m_List; }
    uint32_t GetIndex() const { return m_Index; }

private:
    VirtualArray* m_List;
    uint32_t m_Index;
};
