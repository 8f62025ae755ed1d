#include "foundation/files/zip_records.h"

#include <type_traits>

namespace {

// The fields that an entry's local header repeats from its central record, in the order both
// store them; field is called with each in turn.
template <class Record, class Field>
void ForEachSharedField(Record& r, Field&& field) {
    field(r.versionNeeded);
    field(r.flags);
    field(r.method);
    field(r.dosTime);
    field(r.dosDate);
    field(r.crc);
    field(r.compressedSize);
    field(r.uncompressedSize);
    field(r.nameLength);
}

// The central record's fields after its signature, in their stored order.
template <class Record, class Field>
void ForEachCentralField(Record& r, Field&& field) {
    field(r.versionMadeBy);
    ForEachSharedField(r, field);
    field(r.extraLength);
    field(r.commentLength);
    field(r.diskNumber);
    field(r.internalAttributes);
    field(r.externalAttributes);
    field(r.localOffset);
}

// Each field at its own width: 16 or 32 bits.
auto WriterTo(ZipFieldWriter& out) {
    return [&out](auto value) {
        if constexpr (std::is_same_v<decltype(value), std::uint16_t>)
            out.U16(value);
        else
            out.U32(value);
    };
}

}  // namespace

ZipCentralRecord ParseCentralRecord(std::span<const std::uint8_t> fields) {
    ZipFieldReader in(fields);
    ZipCentralRecord r;
    ForEachCentralField(r, [&in](auto& value) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, std::uint16_t>)
            value = in.U16();
        else
            value = in.U32();
    });
    return r;
}

void WriteCentralRecord(ZipFieldWriter& out, const ZipCentralRecord& r) {
    out.U32(kZipCentralSignature);
    ForEachCentralField(r, WriterTo(out));
}

void WriteLocalHeader(ZipFieldWriter& out, const ZipCentralRecord& r) {
    out.U32(kZipLocalSignature);
    ForEachSharedField(r, WriterTo(out));
    out.U16(0);  // no extra field
}
