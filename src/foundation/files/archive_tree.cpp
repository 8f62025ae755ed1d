/*
 * Keeps a list of mount trees whose nodes are folder names, each able to hold one zip archive, and
 * answers file queries from them. Open and Exists go through the roots from newest to oldest and
 * ask, in each, the deepest archive along the path's folders, so a later root overrides an earlier
 * one. OpenDataArchives fills the list: first the root archives, each as a tree of its own, then
 * the folder zips, which share one tree and are mounted under their own names.
 */
#include "foundation/files/archive_tree.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/files/dos_time.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/files/zip_archive.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/debug_overlay_text.h"
#include "foundation/system/fatal_error.h"
#include "platform/module_path.h"

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldToLower(x) == FoldToLower(y);
           });
}

// Keeps the closing separator: "Art/Props/a.png" gives "Art/Props/", and a bare file name gives an
// empty view. The result points into the caller's text.
std::string_view FolderPart(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

// Calls visit for each non-empty component of a folder path.
template <typename Visit>
void ForEachComponent(std::string_view folder, Visit&& visit) {
    // Empty pieces are skipped, so "/Art//Props/" visits "Art" and "Props", and "/" visits
    // nothing. A visit that returns false ends the walk.
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = folder.size();
        if (end > start && !visit(folder.substr(start, end - start)))
            return;
        start = end + 1;
    }
}

bool IsBelowPrefix(const ZipArchive& archive, std::string_view path) {
    return !archive.GetMountPrefix().empty() &&
           archive.MatchesPrefix(path, FolderPart(path).size(), false);
}

}  // namespace

MountNode::MountNode() = default;
MountNode::~MountNode() = default;

// Case is ignored, so "art" and "Art" lead to the same node.
MountNode* MountNode::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (EqualsNoCase(child->name, childName))
            return child.get();
    return nullptr;
}

std::string MountNode::MountPath() const {
    // The root adds nothing to the path, so "Props" below "Art" gives "Art/Props", without a
    // separator at either end.
    if (parent == nullptr)
        return {};
    std::string above = parent->MountPath();
    return above.empty() ? name : above + "/" + name;
}

ArchiveTree::ArchiveTree() = default;
ArchiveTree::~ArchiveTree() {
    CloseAll();
}

ArchiveTree& GetArchiveTree() {
    static ArchiveTree tree;
    return tree;
}

bool ArchiveTree::AddArchive(std::string_view archivePath, bool newRoot, bool writable,
                             std::string_view mountPath, bool deferScan, OpenFlags flags) {
    // A new root stays in this local until its archive has opened; a failed mount then destroys it
    // and leaves m_Roots as it was.
    std::unique_ptr<MountNode> made;
    MountNode* root = nullptr;
    if (newRoot || m_Roots.empty()) {
        made = std::make_unique<MountNode>();
        root = made.get();
    } else {
        root = m_Roots.back().get();
    }
    MountNode* node = root;
    ForEachComponent(mountPath, [&](std::string_view component) {
        MountNode* child = node->FindChild(component);
        if (child == nullptr) {
            auto added = std::make_unique<MountNode>();
            // The raw parent pointer stays valid when the children list grows, because the nodes
            // are held by unique_ptr and do not move.
            added->parent = node;
            added->name = component;
            child = added.get();
            node->children.push_back(std::move(added));
        }
        node = child;
        return true;
    });
    node->archive = std::make_unique<ZipArchive>();
    // On failure, nodes added below an existing root remain without an archive, and lookups pass
    // through them.
    if (!node->archive->Init(archivePath, writable, mountPath, deferScan, flags)) {
        node->archive.reset();
        return false;
    }
    if (made)
        m_Roots.push_back(std::move(made));
    return true;
}

ZipArchive* ArchiveTree::FindArchiveFor(MountNode& root, std::string_view path) {
    MountNode* node = &root;
    // The walk stops at the first folder without a node and keeps the last archive met. With
    // archives at the root and at "Art", the path "Art/Props/a.png" gives the one at "Art", even
    // if "Props" has no node. The result is null when no node on the way holds an archive.
    ZipArchive* deepest = root.archive.get();
    ForEachComponent(FolderPart(path), [&](std::string_view component) {
        node = node->FindChild(component);
        if (node == nullptr)
            return false;
        if (node->archive)
            deepest = node->archive.get();
        return true;
    });
    return deepest;
}

std::unique_ptr<FileStream> ArchiveTree::Open(std::string_view path, OpenFlags flags) {
    // An archive that cannot supply the file passes the request on to the next older root, not to
    // a shallower archive of the same root.
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (ZipArchive* archive = FindArchiveFor(**root, path))
            if (auto stream = archive->OpenEntry(path, flags))
                return stream;
    return nullptr;
}

// Every mount group is asked, as Open does, so that one archive cannot hide another.
bool ArchiveTree::Exists(std::string_view path, OpenFlags flags) {
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (ZipArchive* archive = FindArchiveFor(**root, path))
            if (archive->Exists(path, flags))
                return true;
    return false;
}

bool ArchiveTree::IsWritable(std::string_view path, bool& writable) {
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root) {
        ZipArchive* archive = FindArchiveFor(**root, path);
        if (archive == nullptr || !archive->Exists(path, 0))
            continue;
        // Both the archive and its own file on disk must allow writing. The output is set only
        // when the file is found; a false return leaves it untouched.
        writable =
            archive->IsWritable() && IsDataPathWritable(archive->GetPath(), archive->GetFlags());
        return true;
    }
    return false;
}

bool ArchiveTree::IsNewer(std::string_view path, std::string_view destination) {
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root) {
        ZipArchive* archive = FindArchiveFor(**root, path);
        if (archive == nullptr || archive->GetMountPrefix().empty())
            continue;
        // The archive file's time stands for all its entries. The leading :: is needed because the
        // plain name would find this member function instead of the free one.
        return IsBelowPrefix(*archive, path) && ::IsNewer(archive->GetPath(), 0, destination, 0);
    }
    return false;
}

std::uint64_t ArchiveTree::GetFileTime(std::string_view path, OpenFlags) {
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root) {
        ZipArchive* archive = FindArchiveFor(**root, path);
        if (archive == nullptr)
            continue;
        // The first root with an archive for the path decides the answer; older roots are not
        // asked after it.
        if (!archive->MatchesPrefix(path, FolderPart(path).size(), false))
            return 0;
        // Mounting may have put off reading the file list, so it has to be read before an entry
        // can be looked up.
        archive->EnsureScanned();
        if (const ZipEntry* entry = archive->FindEntry(path))
            return DosToFileTime(entry->record.dosDate, entry->record.dosTime);
        // A path in the archive's folder that has no entry takes the last write time of the
        // archive file itself.
        constexpr int kLastWrite = 4;
        return GetDataFileTime(archive->GetPath(), archive->GetFlags(), kLastWrite);
    }
    return 0;
}

const ZipArchive* ArchiveTree::GetArchiveFileOf(std::string_view path) {
    if (m_Roots.empty())
        return nullptr;
    // Only the newest root is asked, so a file found in an older one gives null here.
    ZipArchive* archive = FindArchiveFor(*m_Roots.back(), path);
    if (archive == nullptr || !archive->Exists(path, 0))
        return nullptr;
    return archive;
}

namespace {

void EnumerateNode(MountNode& node, FileListSink& sink, const FileSearchSpec& search) {
    for (const auto& child : node.children) {
        // The child's name is cut to the prefix's length before comparing: "Ar" matches "Art", an
        // empty prefix matches every folder, and a prefix longer than the name fails on size.
        if (search.GetKind() == SearchKind::kFolders &&
            EqualsNoCase(
                std::string_view(child->name)
                    .substr(0, std::min(child->name.size(), search.GetNamePrefix().size())),
                search.GetNamePrefix()))
            AddFile(sink, search.IsNamesOnly() ? child->name : child->MountPath(), 0, 0);
        // Plain recursion leaves out folders whose names start with "-"; kRecursiveAll enters
        // those too.
        const bool enter =
            search.GetMode() == SearchMode::kRecursiveAll ||
            (search.GetMode() == SearchMode::kRecursive && !child->name.starts_with("-"));
        if (enter)
            EnumerateNode(*child, sink, search);
    }
    // The node's own archive comes last, after the folders below it.
    if (node.archive)
        node.archive->Enumerate(sink, search);
}

// The deepest node on the folder's components that holds an archive; failing that, the node
// that names the folder exactly.
MountNode* FindEnumerationNode(MountNode& root, std::string_view folder) {
    MountNode* node = &root;
    MountNode* deepest = root.archive ? &root : nullptr;
    bool complete = true;
    ForEachComponent(folder, [&](std::string_view component) {
        node = node->FindChild(component);
        if (node == nullptr) {
            complete = false;
            return false;
        }
        if (node->archive)
            deepest = node;
        return true;
    });
    if (deepest != nullptr)
        return deepest;
    // Lets mount folders be listed where no archive lies on the way: with only the nodes "Art" and
    // "Props" below it, "Art/Props" gives the node "Props", while "Art/Other" gives null.
    return complete ? node : nullptr;
}

}  // namespace

void ArchiveTree::Enumerate(FileListSink& sink, const FileSearchSpec& search) {
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (MountNode* node = FindEnumerationNode(**root, search.GetFolder()))
            EnumerateNode(*node, sink, search);
}

void ArchiveTree::CloseAll() {
    // Popping from the back closes the newest root first, an order that clearing the vector would
    // not promise.
    while (!m_Roots.empty())
        m_Roots.pop_back();
}

namespace {

constexpr std::uint32_t kRedNameSlot = 80;  // bytes per name, with its terminator
constexpr OpenFlags kRootArchiveFlags = kOpenPathAsGiven;

class NameCollector : public FileListSink {
public:
    std::vector<std::string> names;
    [[nodiscard]] std::uint32_t GetCount() const override {
        return static_cast<std::uint32_t>(names.size());
    }
    void Add(std::string_view name, const FileInfo*) override { names.emplace_back(name); }
    [[nodiscard]] bool Contains(std::string_view name) const override {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return EqualsNoCase(n, name); });
    }
};

std::vector<std::string> ListRedFiles() {
    FileSearchSpec search;
    search.InitFiles("./", "RED");
    search.SetMode(SearchMode::kThisFolderOnly);
    const std::uint32_t count = CountFiles(search, kOpenPathAsGiven);
    // One block of fixed slots: the name at index 2 starts at byte 160. With no files the block is
    // empty and the loop below does not run.
    std::vector<char> table(std::size_t{count} * kRedNameSlot);
    const std::uint32_t listed =
        ListFilesIntoTable(search, table, nullptr, kRedNameSlot, count, kOpenPathAsGiven);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < listed; ++i)
        names.emplace_back(&table[std::size_t{i} * kRedNameSlot]);
    // Sorting makes the mount order independent of the order in which the disk lists the files.
    // Roots are asked newest first, so the last name in this order takes precedence.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareNoCaseText(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

bool MountAtRoot(std::string_view path) {
    // The mount path "/" has no components, so the archive lands on the root node itself. Each one
    // needs a new root, since a node holds a single archive.
    return GetArchiveTree().AddArchive(path, true, false, "/", false, kRootArchiveFlags);
}

void MountRootArchives(std::string_view rootName) {
    SetDataRoot(".");
    const std::vector<std::string> redFiles = ListRedFiles();
    const std::string root(rootName);
    // The first of the three that opens ends the chain, so at most one is mounted: the program
    // module, then ".ZIP", then ".DAT". The RED files follow as newer roots and so override it.
    if (MountAtRoot(platform::GetModulePath()) || MountAtRoot(root + ".ZIP") ||
        MountAtRoot(root + ".DAT"))
        SetArchivesOn(true);
    for (const std::string& red : redFiles)
        if (MountAtRoot(red))
            SetArchivesOn(true);
}

void PrintLoadingMessage(std::string_view text) {
    GetDebugOverlayText().Print(text, true, 0);
}

void MountFolderZips() {
    PrintLoadingMessage("Enumerating Zip Files");
    FileSearchSpec search;
    search.InitFiles("", "zip");
    NameCollector zips;
    EnumerateDiskFiles(zips, search, 0);
    if (zips.names.empty()) {
        PrintLoadingMessage("No zip files found");
        return;
    }
    PrintLoadingMessage("Opening Zip Files and Retreiving File Lists");
    bool first = true;
    for (const std::string& zip : zips.names) {
        // Drops the four characters of the extension: "Art.zip" is mounted at "Art/".
        const std::string mount = zip.substr(0, zip.size() - 4) + "/";
        // Only the first zip starts a new root; the rest join it as further nodes. Scanning is
        // deferred here, unlike for the root archives.
        if (!GetArchiveTree().AddArchive(zip, first, true, mount, true, 0)) {
            DString text;
            text.Format("Unable to open zip file %s %s . May be damaged file.", mount.c_str(),
                        zip.c_str());
            ShowFatalErrorAndExit("Bad Zip file", text.View());
        }
        first = false;
        SetArchivesOn(true);
    }
    PrintLoadingMessage("Done Opening Zip Files and Retreiving File Lists");
}

}  // namespace

void OpenDataArchives(std::string_view rootName, int, bool skipArchiveSearch, bool skipFolderZips) {
    // Archives may be opened only once while they are on; a second call ends the process.
    if (AreArchivesOn())
        std::exit(kFatalExitCode);
    if (!skipArchiveSearch)
        MountRootArchives(rootName);
    // MountRootArchives leaves the data root at ".", so the real one is set after it, and also
    // when that search is skipped.
    SetDataRoot(rootName);
    PlaceCacheFolder();
    if (!skipFolderZips)
        MountFolderZips();
}

void ReleaseDataArchives() {
    CloseAllArchives();
}
