#pragma once
// What a browser of the editor shows for one item of a library: a preview it asks the library to
// make. The view's content belongs to the editing tools; the object model only passes factories
// along, from the library that knows its items to the list registry that the browsers read.

#include <cstdint>
#include <memory>

class FolderTree;

class ItemView {
public:
    virtual ~ItemView() = default;
};

// Makes the view of an item of the tree's list; null when the item has none.
using ItemViewFactory = std::unique_ptr<ItemView> (*)(FolderTree* tree, uint32_t index);
