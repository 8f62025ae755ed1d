/*
 * Keeps the shared list of reader addresses that streams choose from: building a reader enters it,
 * destroying it takes it out, and a stream's install step later sorts the list and picks by kind
 * flags.
 */
#include "objects/streams/block_reader.h"

#include <algorithm>
#include <cstring>

CBlockReader::CBlockReader(const char* name, uint32_t kindFlags)
    : m_Name(name), m_KindFlags(kindFlags) {
    GetBlockReaderRegistry().Add(*this);
}

CBlockReader::~CBlockReader() {
    GetBlockReaderRegistry().Remove(*this);
}

void CBlockReader::OnInstalled() {}

CFunctionBlockReader::CFunctionBlockReader(const char* name, uint32_t kindFlags, HandleFn handle,
                                           InstalledFn installed)
    : CBlockReader(name, kindFlags), m_Handle(handle), m_Installed(installed) {}

void CFunctionBlockReader::Handle(CBlockStream& stream) {
    // Without a function the block's data stays unread.
    if (m_Handle)
        m_Handle(stream);
}

void CFunctionBlockReader::OnInstalled() {
    if (m_Installed)
        m_Installed();
}

void BlockReaderRegistry::Add(CBlockReader& reader) {
    m_Readers.push_back(&reader);
}

void BlockReaderRegistry::Remove(CBlockReader& reader) {
    auto found = std::find(m_Readers.begin(), m_Readers.end(), &reader);
    // An address not in the list is ignored; erase must not be given end().
    if (found != m_Readers.end())
        m_Readers.erase(found);
}

void BlockReaderRegistry::Sort() {
    // Capitals sort before small letters ("Zeta" before "alpha"), and readers of equal name keep
    // their present order.
    std::stable_sort(m_Readers.begin(), m_Readers.end(), [](CBlockReader* a, CBlockReader* b) {
        return std::strcmp(a->GetName(), b->GetName()) < 0;
    });
}

BlockReaderRegistry& GetBlockReaderRegistry() {
    // Built by the first reader, so it is destroyed after the last static one.
    static BlockReaderRegistry registry;
    return registry;
}
