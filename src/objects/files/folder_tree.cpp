/*
 * Presents a flat list of names as a tree of items, either directly under one root or sorted into
 * folders by the "/" in each name. In FolderTree an item is either an index into the list or a
 * folder node, and IsEntry tells them apart. Rebuild places each entry and records its folder, so
 * parents are found without a search. The tree's queries, except GetRoot, first call FollowList,
 * which rebuilds when the list's count has changed.
 */
#include "objects/files/folder_tree.h"

#include <string>

#include "foundation/files/path_text.h"
#include "foundation/strings/narrow_text.h"
#include "objects/lists/virtual_array.h"

namespace {

bool EqualsNoCase(const DString& a, std::string_view b) {
    return a.GetLength() == static_cast<int>(b.size()) &&
           CompareNoCaseTextN(a.CStr(), b.data(), b.size()) == 0;
}

}  // namespace

// Recurses up to the root and joins the names on the way back: "ok" in "ui" in "art" gives
// "art/ui/ok". The root's own name is left out, and the root itself gives an empty path.
void ListItemSource::GetPath(DString& out, ListItem item) {
    out.Empty();
    if (item == GetRoot())
        return;
    const ListItem parent = GetParent(item);
    if (parent != GetRoot()) {
        GetPath(out, parent);
        out += "/";
    }
    // A separate string is needed because GetName replaces its output, and out already holds the
    // parent's path.
    DString name;
    GetName(name, item);
    out += name;
}

void FlatListItemSource::GetName(DString& out, ListItem item) {
    if (m_List == nullptr)
        out.Empty();
    else if (item == kRoot)
        m_List->GetListName(out);
    else
        m_List->GetNameString(out, static_cast<std::uint32_t>(item));
}

void FlatListItemSource::GetText(DString& out, ListItem item) {
    if (m_List == nullptr)
        out.Empty();
    else if (item == kRoot)
        m_List->GetListName(out);
    else
        out = m_List->GetItemDisplayName(static_cast<std::uint32_t>(item));
}

std::uint32_t FlatListItemSource::GetChildCount(ListItem item) {
    return item == kRoot && m_List != nullptr ? m_List->GetCount() : 0;
}

ListItem FlatListItemSource::GetChild(ListItem item, std::uint32_t index) {
    // The index is passed on unchecked, so callers stay below GetChildCount.
    return item == kRoot ? index : kRoot;
}

bool FlatListItemSource::IsItemEnabled(ListItem item) {
    return item == kRoot || m_List == nullptr ||
           m_List->IsItemEnabled(static_cast<std::uint32_t>(item));
}

FolderTree::FolderTree(VirtualArray& list) : m_List(&list) {
    // m_Nodes holds every node, the root included; FindOrAddFolder adds the others.
    m_Nodes.insert(AsItem(&m_Root));
    Rebuild(list);
}

FolderTree::~FolderTree() = default;

FolderTreeNode* FolderTree::FindOrAddFolder(std::string_view folder) {
    FolderTreeNode* node = &m_Root;
    std::size_t start = 0;
    // Takes one component per turn: "art/ui" gives "art", then "ui" from position 4. An empty
    // folder text skips the loop and answers the root.
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view component = folder.substr(start, end - start);
        FolderTreeNode* child = nullptr;
        // Case is ignored, so "Art/x" and "art/y" share one folder, which keeps the spelling met
        // first.
        for (const auto& existing : node->folders)
            if (EqualsNoCase(existing->name, component))
                child = existing.get();
        if (child == nullptr) {
            auto added = std::make_unique<FolderTreeNode>();
            added->name = DString(component);
            added->parent = node;
            child = added.get();
            m_Nodes.insert(AsItem(child));
            // Only the owning pointer moves, not the node, so child, the parent links and m_Nodes
            // stay valid as the vector grows.
            node->folders.push_back(std::move(added));
        }
        node = child;
        start = end + 1;
    }
    return node;
}

// Only "/" separates folders in item names.
FolderTreeNode* FolderTree::PlaceEntry(std::uint32_t entry) {
    const char* name = m_List->GetName(entry);
    const std::string_view path = name ? name : "";
    const std::size_t cut = path.rfind('/');
    // "art/ui/ok.png" is cut at its last slash and goes into "art/ui"; a name without a slash, or
    // a null one, goes into the root.
    FolderTreeNode* folder =
        cut == std::string_view::npos ? &m_Root : FindOrAddFolder(path.substr(0, cut));
    folder->entries.push_back(entry);
    // The walk can stop at a marked node because whatever marked it also marked its ancestors.
    // Clearing the marks of only part of the tree would break this.
    for (FolderTreeNode* node = folder; node != nullptr && !node->holdsEntries; node = node->parent)
        node->holdsEntries = true;
    return folder;
}

namespace {

// Nodes are kept and only emptied, so folder items that callers hold stay valid across a rebuild.
// Folders left without entries are hidden by GetChildCount and GetChild.
void EmptyFolders(FolderTreeNode& node) {
    node.entries.clear();
    node.holdsEntries = false;
    for (const auto& folder : node.folders)
        EmptyFolders(*folder);
}

}  // namespace

void FolderTree::Rebuild(VirtualArray& list) {
    EmptyFolders(m_Root);
    // Must be set before the loop, since PlaceEntry reads the names through m_List.
    m_List = &list;
    const std::uint32_t count = list.GetCount();
    list.GetListName(m_Root.name);
    m_EntryFolders.clear();
    m_EntryFolders.reserve(count);
    // Entries are placed in index order, so m_EntryFolders[i] is the folder of entry i.
    for (std::uint32_t i = 0; i < count; ++i)
        m_EntryFolders.push_back(PlaceEntry(i));
    ++m_Revision;
}

void FolderTree::FollowList() {
    // Only the count is compared; a rename that leaves it unchanged does not start a rebuild.
    if (m_List != nullptr && m_List->GetCount() != m_EntryFolders.size())
        Rebuild(*m_List);
}

std::uint32_t FolderTree::GetRevision() {
    FollowList();
    return m_Revision;
}

ListItem FolderTree::GetRoot() {
    return AsItem(&m_Root);
}

ListItem FolderTree::GetParent(ListItem item) {
    FollowList();
    // An index no longer in the list answers the root instead of reading past m_EntryFolders.
    if (IsEntry(item))
        return AsItem(IsListedEntry(item) ? m_EntryFolders[item] : &m_Root);
    FolderTreeNode* parent = AsNode(item)->parent;
    return AsItem(parent ? parent : &m_Root);
}

void FolderTree::GetName(DString& out, ListItem item) {
    FollowList();
    if (!IsEntry(item)) {
        out = AsNode(item)->name;
        return;
    }
    out.Empty();
    if (!IsListedEntry(item))
        return;
    DString name;
    m_List->GetNameString(name, static_cast<std::uint32_t>(item));
    out = DString(GetFileNamePart(name.View()));
}

void FolderTree::GetText(DString& out, ListItem item) {
    FollowList();
    if (!IsEntry(item)) {
        out = AsNode(item)->name;
        return;
    }
    out.Empty();
    if (!IsListedEntry(item))
        return;
    const DString text = m_List->GetItemDisplayName(static_cast<std::uint32_t>(item));
    out = DString(GetFileNamePart(text.View()));
}

std::uint32_t FolderTree::GetChildCount(ListItem item) {
    FollowList();
    if (IsEntry(item))
        return 0;
    const FolderTreeNode* node = AsNode(item);
    std::uint32_t count = static_cast<std::uint32_t>(node->entries.size());
    // Must count by the same test as GetChild, or an index below the count would find no child.
    for (const auto& folder : node->folders)
        count += folder->holdsEntries ? 1 : 0;
    return count;
}

// A folder's entries come first, then the folders that hold any.
ListItem FolderTree::GetChild(ListItem item, std::uint32_t index) {
    FollowList();
    if (IsEntry(item))
        return 0;
    const FolderTreeNode* node = AsNode(item);
    if (index < node->entries.size())
        return node->entries[index];
    index -= static_cast<std::uint32_t>(node->entries.size());
    // The index drops only for folders that hold entries. With 2 entries, an empty folder A and a
    // filled B, index 2 becomes 0, A is passed over without counting, and B is returned.
    for (const auto& folder : node->folders)
        if (folder->holdsEntries && index-- == 0)
            return AsItem(folder.get());
    // 0 is also the item of the first entry, so callers must rely on GetChildCount rather than on
    // this value to find the end.
    return 0;
}

bool FolderTree::IsItemEnabled(ListItem item) {
    FollowList();
    if (!IsEntry(item))
        return true;
    // The listed test comes first so that a stale index counts as disabled and never reaches the
    // list.
    return IsListedEntry(item) && m_List->IsItemEnabled(static_cast<std::uint32_t>(item));
}
