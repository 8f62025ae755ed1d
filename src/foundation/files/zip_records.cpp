#include "foundation/files/zip_records.h"

namespace {

// The fields that an entry's local header repeats from its central record, in the order both
// store them.
void WriteFieldsSharedWithLocalHeader(ZipFieldWriter& out, const ZipCentralRecord& r) {
    out.U16(r.versionNeeded);
    out.U16(r.flags);
    out.U16(r.method);
    out.U16(r.dosTime);
    out.U16(r.dosDate);
    out.U32(r.crc);
    out.U32(r.compressedSize);
    out.U32(r.uncompressedSize);
    out.U16(r.nameLength);
}

}  // namespace

ZipCentralRecord ParseCentralRecord(std::span<const std::uint8_t> fields) {
    ZipFieldReader in(fields);
    ZipCentralRecord r;
    r.versionMadeBy = in.U16();
    r.versionNeeded = in.U16();
    r.flags = in.U16();
    r.method = in.U16();
    r.dosTime = in.U16();
    r.dosDate = in.U16();
    r.crc = in.U32();
    r.compressedSize = in.U32();
    r.uncompressedSize = in.U32();
    r.nameLength = in.U16();
    r.extraLength = in.U16();
    r.commentLength = in.U16();
    r.diskNumber = in.U16();
    r.internalAttributes = in.U16();
    r.externalAttributes = in.U32();
    r.localOffset = in.U32();
    return r;
}

void WriteCentralRecord(ZipFieldWriter& out, const ZipCentralRecord& r) {
    out.U32(kZipCentralSignature);
    out.U16(r.versionMadeBy);
    WriteFieldsSharedWithLocalHeader(out, r);
    out.U16(r.extraLength);
    out.U16(r.commentLength);
    out.U16(r.diskNumber);
    out.U16(r.internalAttributes);
    out.U32(r.externalAttributes);
    out.U32(r.localOffset);
}

void WriteLocalHeader(ZipFieldWriter& out, const ZipCentralRecord& r) {
    out.U32(kZipLocalSignature);
    WriteFieldsSharedWithLocalHeader(out, r);
    out.U16(0);
}
