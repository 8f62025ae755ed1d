#pragma once
// What a block stream has already said about named lists, so that an item of a list travels as a
// small index and its name only the first time. A block stream keeps one dictionary for writing
// and one for reading; each holds one table per list, found by the list's process-wide index.
// When any list gains an item the dictionary forgets everything, so the next use of each list
// sends its count and names again.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/messages/message_listener.h"

class VirtualArray;

// One list's table: an entry per item number of the sending side's list. While reading, an entry
// is the local item index, or kUnknown until its name has arrived; while writing, 0 once the name
// has been sent and kUnknown before.
class ListItemTable {
public:
    static constexpr int32_t kUnknown = -1;

    ListItemTable(VirtualArray& list, uint32_t count);

    VirtualArray& GetList() const { return *m_List; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    // Item numbers at or past the count are never known.
    bool IsKnown(uint32_t item) const;
    void MarkSent(uint32_t item);
    // Maps the item to the local item of that name; false (the entry stays unknown) when the
    // list has no such item.
    [[nodiscard]] bool Resolve(uint32_t item, const char* name);
    void SetLocalIndex(uint32_t item, int32_t localIndex);
    // The entry, or 0 while it is unknown.
    uint32_t GetListIndex(uint32_t item) const;

private:
    VirtualArray* m_List;
    std::vector<int32_t> m_Entries;
};

class ListItemDictionary : public CMessageListener {
public:
    ListItemDictionary() = default;
    // Copies every table.
    ListItemDictionary(const ListItemDictionary& other);
    ListItemDictionary& operator=(const ListItemDictionary& other);
    ~ListItemDictionary() override;

    // The list's table, or null before its first use (or when its index now names another list).
    ListItemTable* GetTable(VirtualArray& list);
    ListItemTable& CreateTable(VirtualArray& list, uint32_t count);
    void Clear();
    // A dictionary of data that is already written (a recording being played) must not forget
    // what it read when a list gains an item; its owner then resets it at a mark in the data.
    // Copies take the setting along.
    void SetFollowsListChanges(bool follows) { m_FollowsListChanges = follows; }
    bool FollowsListChanges() const { return m_FollowsListChanges; }

    bool OnMessage(CMessage& message) override;

private:
    std::vector<std::unique_ptr<ListItemTable>> m_Tables;  // by list index
    bool m_FollowsListChanges = true;
};
