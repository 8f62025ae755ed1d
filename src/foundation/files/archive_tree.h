#pragma once
// The tree of mounted archives. Each root is one mount group, searched from the last mounted to
// the first; below a root, mount nodes name folders, and the deepest node on a path's folders
// that holds an archive answers for the path.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/open_flags.h"

class FileListSink;
class FileSearchSpec;
class FileStream;
class ZipArchive;

struct MountNode {
    MountNode* parent = nullptr;
    std::string name;  // empty for a root
    std::vector<std::unique_ptr<MountNode>> children;
    std::unique_ptr<ZipArchive> archive;

    MountNode();
    ~MountNode();
    [[nodiscard]] MountNode* FindChild(std::string_view childName) const;
    // The names from below the root down to this node, joined with "/".
    [[nodiscard]] std::string MountPath() const;
};

class ArchiveTree {
public:
    ArchiveTree();
    ~ArchiveTree();

    // The mount path ends in "/" ("/" alone is the root node itself).
    [[nodiscard]] bool AddArchive(std::string_view archivePath, bool newRoot, bool writable,
                                  std::string_view mountPath, bool deferScan, OpenFlags flags);
    [[nodiscard]] std::unique_ptr<FileStream> Open(std::string_view path, OpenFlags flags);
    [[nodiscard]] bool Exists(std::string_view path, OpenFlags flags);
    // True when an archive answers for the path and holds it; writable then tells whether it may
    // be rewritten.
    [[nodiscard]] bool IsWritable(std::string_view path, bool& writable);
    [[nodiscard]] bool IsNewer(std::string_view path, std::string_view destination);
    [[nodiscard]] std::uint64_t GetFileTime(std::string_view path, OpenFlags flags);
    // The archive of the newest mount group that holds the path, or null.
    [[nodiscard]] const ZipArchive* GetArchiveFileOf(std::string_view path);
    void Enumerate(FileListSink& sink, const FileSearchSpec& search);
    void CloseAll();
    [[nodiscard]] bool IsEmpty() const { return m_Roots.empty(); }

    // The archive that answers for a path below the root.
    [[nodiscard]] static ZipArchive* FindArchiveFor(MountNode& root, std::string_view path);

private:
    std::vector<std::unique_ptr<MountNode>> m_Roots;
};

[[nodiscard]] ArchiveTree& GetArchiveTree();

// The data start-up: mounts the program module (or root + ".ZIP" / ".DAT") and the RED files of
// the program's folder at the root, sets the data root, then mounts the zip files below it, each
// under the folder named after it. Runs once; a second call ends the process.
void OpenDataArchives(std::string_view rootName, int unused, bool skipArchiveSearch,
                      bool skipFolderZips);
void ReleaseDataArchives();
