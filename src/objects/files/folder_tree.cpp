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

void ListItemSource::GetPath(DString& out, ListItem item) {
    out.Empty();
    if (item == GetRoot())
        return;
    const ListItem parent = GetParent(item);
    if (parent != GetRoot()) {
        GetPath(out, parent);
        out += "/";
    }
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
    return item == kRoot ? index : kRoot;
}

bool FlatListItemSource::IsItemEnabled(ListItem item) {
    return item == kRoot || m_List == nullptr ||
           m_List->IsItemEnabled(static_cast<std::uint32_t>(item));
}

FolderTree::FolderTree(VirtualArray& list) : m_List(&list) {
    Rebuild(list);
}

FolderTree::~FolderTree() = default;

FolderTreeNode* FolderTree::FindOrAddFolder(std::string_view folder) {
    FolderTreeNode* node = &m_Root;
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view component = folder.substr(start, end - start);
        FolderTreeNode* child = nullptr;
        for (const auto& existing : node->folders)
            if (EqualsNoCase(existing->name, component))
                child = existing.get();
        if (child == nullptr) {
            auto added = std::make_unique<FolderTreeNode>();
            added->name = DString(component);
            added->parent = node;
            child = added.get();
            node->folders.push_back(std::move(added));
        }
        node = child;
        start = end + 1;
    }
    return node;
}

// Only "/" separates folders in item names.
FolderTreeNode* FolderTree::GetFolderNode(std::uint32_t entry) {
    const char* name = m_List->GetName(entry);
    const std::string_view path = name ? name : "";
    const std::size_t cut = path.rfind('/');
    return cut == std::string_view::npos ? &m_Root : FindOrAddFolder(path.substr(0, cut));
}

void FolderTree::Rebuild(VirtualArray& list) {
    m_Root.folders.clear();
    m_Root.entries.clear();
    m_List = &list;
    m_EntryCount = list.GetCount();
    list.GetListName(m_Root.name);
    for (std::uint32_t i = 0; i < m_EntryCount; ++i)
        GetFolderNode(i)->entries.push_back(i);
}

ListItem FolderTree::GetRoot() {
    return AsItem(&m_Root);
}

ListItem FolderTree::GetParent(ListItem item) {
    if (IsEntry(item))
        return AsItem(GetFolderNode(static_cast<std::uint32_t>(item)));
    FolderTreeNode* parent = AsNode(item)->parent;
    return AsItem(parent ? parent : &m_Root);
}

void FolderTree::GetName(DString& out, ListItem item) {
    if (!IsEntry(item)) {
        out = AsNode(item)->name;
        return;
    }
    DString name;
    m_List->GetNameString(name, static_cast<std::uint32_t>(item));
    out = DString(GetFileNamePart(name.View()));
}

void FolderTree::GetText(DString& out, ListItem item) {
    if (!IsEntry(item)) {
        out = AsNode(item)->name;
        return;
    }
    const DString text = m_List->GetItemDisplayName(static_cast<std::uint32_t>(item));
    out = DString(GetFileNamePart(text.View()));
}

std::uint32_t FolderTree::GetChildCount(ListItem item) {
    if (IsEntry(item))
        return 0;
    const FolderTreeNode* node = AsNode(item);
    return static_cast<std::uint32_t>(node->entries.size() + node->folders.size());
}

ListItem FolderTree::GetChild(ListItem item, std::uint32_t index) {
    if (IsEntry(item))
        return 0;
    const FolderTreeNode* node = AsNode(item);
    if (index < node->entries.size())
        return node->entries[index];
    index -= static_cast<std::uint32_t>(node->entries.size());
    return index < node->folders.size() ? AsItem(node->folders[index].get()) : 0;
}

bool FolderTree::IsItemEnabled(ListItem item) {
    return !IsEntry(item) || m_List->IsItemEnabled(static_cast<std::uint32_t>(item));
}
