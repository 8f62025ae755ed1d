#pragma once
// What the level editor does to its selected props: moving, turning, scaling and spreading
// them, deleting them, grouping and ungrouping them, moving them to the current layer and
// changing their drawing order. Each acts on the open editor's selection and the base layout of
// the playfield stack, and does nothing when the editor is closed or there is no base layout.

#include <cstdint>

#include "foundation/strings/dstring.h"

class CPlayfieldLayer;

void MoveSelectedProps(std::int32_t dx, std::int32_t dy);
void RotateSelectedProps(float degrees);
void ScaleSelectedProps(float change);
// The other selected props go to the distance from the first along their old directions.
void SpreadSelectedProps(float distance);
void SelectAllProps();
void DeleteSelectedProps();
void GroupSelectedProps();
void UngroupSelectedProps();
void MoveSelectedPropsToCurrentLayer();
void BringSelectedPropsForward();
void BringSelectedPropsToFront();
void SendSelectedPropsToBack();
void SendSelectedPropsBackward();

// A new layer of that name (unnamed for an empty one) after the layer at the index; -1 stands
// for the layout's current layer, and an index past the end appends. The selection stays.
CPlayfieldLayer* InsertEditorLayer(const DString& name, std::int32_t index);
// Deletes the layout's current layer with its props; the selection lets go of them.
void RemoveCurrentEditorLayer();
