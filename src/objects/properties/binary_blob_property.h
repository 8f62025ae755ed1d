#pragma once
// BinaryBlobProperty describes a block of bytes owned by the object, such as the draw-command
// stream of a recording. In text files the bytes are printable characters, with "!" escaping the
// few values that would break the line and brace structure; blobs have no binary object form
// (an object holding one is read only from text). The member is a BinaryBlob. Registered with
// r.Blob<&Self::m_Recording>("Recording").

#include <cstdint>
#include <memory>
#include <span>

#include "objects/properties/value_property.h"

// The field type: the bytes and their count. A plain owner of its bytes.
class BinaryBlob {
public:
    std::span<const uint8_t> Bytes() const { return {m_Bytes.get(), m_Count}; }
    uint32_t Count() const { return m_Count; }
    // count bytes, zero-filled; 0 frees the block.
    void Resize(uint32_t count);
    void Assign(std::span<const uint8_t> bytes);
    uint8_t* Data() { return m_Bytes.get(); }

    static constexpr uint32_t kBytesOffset = 0;
    static constexpr uint32_t kCountOffset = sizeof(std::unique_ptr<uint8_t[]>);

private:
    std::unique_ptr<uint8_t[]> m_Bytes;
    uint32_t m_Count = 0;
};

template <>
struct ValueOps<BinaryBlob> {
    static void Construct(void* at) { new (at) BinaryBlob(); }
    static void Copy(BinaryBlob& to, const BinaryBlob& from) { to.Assign(from.Bytes()); }
    static void Clear(BinaryBlob& blob) { blob.Resize(0); }
};

class BinaryBlobProperty final : public ValueProperty<BinaryBlob, BinaryBlobProperty> {
public:
    // The most bytes a file may declare: recordings stay far below it, and a damaged count must
    // not exhaust memory.
    static constexpr uint32_t kMaxByteCount = 64u << 20;

    // Over a BinaryBlob member at the offset; the default is the empty blob.
    BinaryBlobProperty(const char* path, uint32_t offset, Visibility visibility)
        : ValueProperty(path, offset, nullptr, visibility) {}

    BinaryBlob& BlobIn(void* object) const { return ValueOf(object); }
    const BinaryBlob& BlobIn(const void* object) const { return ValueOf(object); }

    // Blobs compare their bytes and take part in block streams, so that a copy, a comparison and
    // a stream keep the whole value.
    bool IsEqual(const void* objectA, const void* objectB,
                 const Property& descriptorOfB) const override;
    bool IsDefault(const void* object) const override;
    void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const override;
    void WriteValue(const void* object, CObjectFileBuf& stream) const override;
    // Writes nothing and refuses to read: the binary form does not hold blobs.
    void WriteBinary(const void* object, CFileBuf& file) const override;
    [[nodiscard]] bool ReadBinary(void* object, CFileBuf& file) const override;
    void WriteToBlockStream(const void* object, CBlockStream& stream,
                            const void* reference) const override;
    void ReadFromBlockStream(void* object, CBlockStream& stream) const override;
    void Accept(PropertyVisitor& visitor) const override;
};
