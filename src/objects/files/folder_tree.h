#pragma once
// The item sources through which list boxes show a named list: flat, or as a tree of folders
// over item names that are paths ("Rooms/Chairs/Red"). Every object library and other named list
// that offers a tree owns one FolderTree over itself and rebuilds it when its items change; a
// tree also builds itself again when it sees that its list's count changed, since lists gain
// items behind their owners' backs (a scan that finds a new file).
//
// The list boxes showing a tree hold its handles for as long as they show it: a folder keeps its
// node for the tree's whole life, and a build that leaves a folder without entries only hides
// it, so that no handle dangles. A view knows it must read the tree again when its revision
// changed.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/strings/dstring.h"

class VirtualArray;

// An item of a source: a list index, or (in a folder tree) the address of a folder node.
using ListItem = std::uintptr_t;

class ListItemSource {
public:
    virtual ~ListItemSource() = default;
    [[nodiscard]] virtual ListItem GetRoot() = 0;
    [[nodiscard]] virtual ListItem GetParent(ListItem item) = 0;
    virtual void GetName(DString& out, ListItem item) = 0;
    virtual void GetText(DString& out, ListItem item) { GetName(out, item); }
    // Empty for the root; else the parent's path, "/" below the root, and the item's name.
    virtual void GetPath(DString& out, ListItem item);
    [[nodiscard]] virtual std::uint32_t GetChildCount(ListItem item) = 0;
    [[nodiscard]] virtual ListItem GetChild(ListItem item, std::uint32_t index) = 0;
    [[nodiscard]] virtual VirtualArray* GetList() { return nullptr; }
    [[nodiscard]] virtual bool IsItemEnabled(ListItem) { return true; }
    [[nodiscard]] virtual bool IsItemShown(ListItem) { return true; }
    // Whether the item shows as a folder; by default one with children is.
    [[nodiscard]] virtual bool IsFolder(ListItem item) { return GetChildCount(item) > 0; }
    // Changes whenever the items or their places change; 0 for a source that never tells.
    [[nodiscard]] virtual std::uint32_t GetRevision() { return 0; }
};

// The list as one level below a root whose handle is all ones.
class FlatListItemSource : public ListItemSource {
public:
    static constexpr ListItem kRoot = ~ListItem{0};

    explicit FlatListItemSource(VirtualArray* list = nullptr) : m_List(list) {}
    void SetList(VirtualArray* list) { m_List = list; }

    [[nodiscard]] ListItem GetRoot() override { return kRoot; }
    [[nodiscard]] ListItem GetParent(ListItem) override { return kRoot; }
    void GetName(DString& out, ListItem item) override;
    void GetText(DString& out, ListItem item) override;
    [[nodiscard]] std::uint32_t GetChildCount(ListItem item) override;
    [[nodiscard]] ListItem GetChild(ListItem item, std::uint32_t index) override;
    [[nodiscard]] VirtualArray* GetList() override { return m_List; }
    [[nodiscard]] bool IsItemEnabled(ListItem item) override;

private:
    VirtualArray* m_List;
};

struct FolderTreeNode {
    DString name;  // the root holds the list's own name
    std::vector<std::unique_ptr<FolderTreeNode>> folders;
    std::vector<std::uint32_t> entries;  // list indices
    FolderTreeNode* parent = nullptr;
    bool holdsEntries = false;  // in itself or below; a folder that holds none is hidden
};

class FolderTree : public ListItemSource {
public:
    explicit FolderTree(VirtualArray& list);
    ~FolderTree() override;

    // Places the entries afresh; folders keep their nodes.
    void Rebuild(VirtualArray& list);

    [[nodiscard]] ListItem GetRoot() override;
    [[nodiscard]] ListItem GetParent(ListItem item) override;
    void GetName(DString& out, ListItem item) override;
    void GetText(DString& out, ListItem item) override;
    [[nodiscard]] std::uint32_t GetChildCount(ListItem item) override;
    [[nodiscard]] ListItem GetChild(ListItem item, std::uint32_t index) override;
    [[nodiscard]] VirtualArray* GetList() override { return m_List; }
    [[nodiscard]] bool IsItemEnabled(ListItem item) override;
    [[nodiscard]] bool IsItemShown(ListItem) override { return true; }
    [[nodiscard]] std::uint32_t GetRevision() override;

    // Whether the item is a list index rather than a folder; an index the list no longer has
    // is an entry without name or children, whose parent is the root.
    [[nodiscard]] bool IsEntry(ListItem item) const { return !m_Nodes.contains(item); }
    [[nodiscard]] static FolderTreeNode* AsNode(ListItem item) {
        return reinterpret_cast<FolderTreeNode*>(item);
    }
    [[nodiscard]] static ListItem AsItem(FolderTreeNode* node) {
        return reinterpret_cast<ListItem>(node);
    }

private:
    // Builds again when the list's count is no longer the one of the last build.
    void FollowList();
    // The node of the entry's folder, made when missing; entries without "/" are the root's.
    FolderTreeNode* PlaceEntry(std::uint32_t entry);
    FolderTreeNode* FindOrAddFolder(std::string_view folder);
    [[nodiscard]] bool IsListedEntry(ListItem item) const { return item < m_EntryFolders.size(); }

    VirtualArray* m_List;
    FolderTreeNode m_Root;
    std::unordered_set<ListItem> m_Nodes;         // every folder's handle, the root's too
    std::vector<FolderTreeNode*> m_EntryFolders;  // the folder of each entry
    std::uint32_t m_Revision = 0;
};
