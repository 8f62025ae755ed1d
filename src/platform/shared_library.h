#pragma once

// A dynamic library loaded at run time and the symbols it exports. The object owns the loaded
// library and unloads it when destroyed.

#include <string>
#include <string_view>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // A path with a separator goes through ResolvePath; a bare name is looked up by the host.
    [[nodiscard]] bool Open(std::string_view path);
    bool IsOpen() const { return m_Handle != nullptr; }
    // Null when the library is closed or lacks the symbol.
    [[nodiscard]] void* FindSymbol(std::string_view name) const;
    void Close();
    // The host's explanation of the last failure.
    const std::string& GetError() const { return m_Error; }

private:
    void* m_Handle = nullptr;
    std::string m_Error;
};

}  // namespace platform
