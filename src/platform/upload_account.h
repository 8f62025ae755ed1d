#pragma once

// Where the upload account comes from. The program holds no account of its own: each of the
// three settings is taken from its environment variable when that is set, otherwise from the
// account file, a text of "Server=", "User=" and "Password=" lines that only its owner may read
// or write (a file that others could read or change is refused whole). Nothing here writes or
// prints a setting.

#include <optional>
#include <string_view>

#include "platform/file_upload.h"

namespace platform {

inline constexpr const char* kUploadServerVariable = "PARVEL_UPLOAD_SERVER";
inline constexpr const char* kUploadUserVariable = "PARVEL_UPLOAD_USER";
inline constexpr const char* kUploadPasswordVariable = "PARVEL_UPLOAD_PASSWORD";

// The account, or nothing when a setting is missing, empty or holds control characters, or the
// server is no plain host (FileUpload::IsUsableAccount).
std::optional<UploadAccount> ReadUploadAccount(std::string_view accountFile);

// The account file's settings alone; nothing when the file is missing, is not a plain file, or
// belongs to another user or may be read or written by others.
std::optional<UploadAccount> ReadOwnerOnlyAccountFile(std::string_view path);

}  // namespace platform
