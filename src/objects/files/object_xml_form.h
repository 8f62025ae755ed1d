#pragma once
// A write-only XML-like form of objects, for export: the class name as the outer tag, one
// element per named property whose ShouldWrite holds (defaults included), then what
// WriteCustomXml adds. Tags are names with ' ', '?', '&' and ''' replaced by '_'; values are
// their text form as they stand.

#include <string_view>

#include "foundation/files/open_flags.h"

class CObject;
class CObjectFileBuf;

void WriteXml(const CObject& object, CObjectFileBuf& stream);
// Writes the XML form to the file, leaving an unchanged file as it is; with kOpenCompressed into
// a compressed container. Answers whether the file holds the form.
[[nodiscard]] bool SaveXmlToFile(const CObject& object, std::string_view path, OpenFlags openFlags);
