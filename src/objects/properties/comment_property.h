#pragma once
// The "Comment" that any object may carry: a dynamic text, attached to CObject and so to every
// class, that designers write to say what an object is for. The editor shows it beside held and
// referenced objects and in the scrap book, edits it as a row of the property window, and the
// object's files keep it with the object's other dynamic values.

#include "foundation/strings/dstring.h"

class CObject;
class StringProperty;

// The descriptor, built on first use; the global dynamic-property table owns it.
const StringProperty& CommentProperty();
// Attaches "Comment" to CObject (and so to every class) once. The start-up calls it right after
// it attaches the weak-pointer lists, so that CObject's table, which the property window's
// "Insert Property" menu follows, always holds them in one order.
void RegisterCommentProperty();
// The object's comment; empty when it carries none.
DString GetComment(const CObject& object);
