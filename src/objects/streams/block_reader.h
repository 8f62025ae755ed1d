#pragma once
// A block reader decodes one kind of block of a block stream: the stream has read the block's
// type, and the reader reads the data that follows. Readers are named; a stream sends each
// reader's name the first time it uses it, so a replay maps block types by name even when the
// two programs know their readers in another order. Every reader enters the process-wide
// BlockReaderRegistry while it exists; the program's own readers live as long as the program.

#include <cstdint>
#include <vector>

class CBlockStream;

class CBlockReader {
public:
    // The name must outlive the reader (a string constant).
    CBlockReader(const char* name, uint32_t kindFlags);
    virtual ~CBlockReader();
    CBlockReader(const CBlockReader&) = delete;
    CBlockReader& operator=(const CBlockReader&) = delete;

    // Reads one block's data after its type.
    virtual void Handle(CBlockStream& stream) = 0;
    // The reader was installed in a stream.
    virtual void OnInstalled();

    const char* GetName() const { return m_Name; }
    uint32_t GetKindFlags() const { return m_KindFlags; }

private:
    const char* m_Name;
    uint32_t m_KindFlags;
};

// A reader that calls a plain function with the stream, and optionally another when installed.
class CFunctionBlockReader : public CBlockReader {
public:
    using HandleFn = void (*)(CBlockStream& stream);
    using InstalledFn = void (*)();

    CFunctionBlockReader(const char* name, uint32_t kindFlags, HandleFn handle,
                         InstalledFn installed = nullptr);

    void Handle(CBlockStream& stream) override;
    void OnInstalled() override;

private:
    HandleFn m_Handle;
    InstalledFn m_Installed;
};

// Every block reader that exists, in the order they were made until Sort puts them in name order.
class BlockReaderRegistry {
public:
    void Add(CBlockReader& reader);
    void Remove(CBlockReader& reader);
    // By name, comparing bytes.
    void Sort();

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Readers.size()); }
    CBlockReader& Get(uint32_t index) const { return *m_Readers[index]; }

private:
    std::vector<CBlockReader*> m_Readers;
};

BlockReaderRegistry& GetBlockReaderRegistry();
