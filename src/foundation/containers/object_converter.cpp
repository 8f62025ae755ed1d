/*
 * Keeps the converters in a singly linked list threaded through the entries themselves, so
 * registering allocates nothing.
 */
#include "foundation/containers/object_converter.h"

namespace {

// Constant-initialised, so static converters can register in any order.
ObjectConverter* g_ObjectConverters = nullptr;

}  // namespace

ObjectConverter::ObjectConverter() {
    RegisterObjectConverter(this);
}

ObjectConverter::~ObjectConverter() {
    // Walks the addresses of the links, so removing the head needs no special case.
    for (ObjectConverter** link = &g_ObjectConverters; *link != nullptr; link = &(*link)->m_Next) {
        if (*link == this) {
            *link = m_Next;
            return;
        }
    }
}

ObjectConverter* GetObjectConverterListHead() {
    return g_ObjectConverters;
}
ObjectConverter** GetObjectConverterListHeadAddress() {
    return &g_ObjectConverters;
}

void RegisterObjectConverter(ObjectConverter* entry) {
    // Linking a listed entry again would overwrite its m_Next and break the chain.
    for (const ObjectConverter* listed = g_ObjectConverters; listed; listed = listed->GetNext())
        if (listed == entry)
            return;
    entry->m_Next = g_ObjectConverters;
    g_ObjectConverters = entry;
}
