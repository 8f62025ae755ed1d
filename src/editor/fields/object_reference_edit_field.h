#pragma once
// ObjectReferenceEditField: the row of a reference to another object of the same file. It shows
// the target's class and description, opens a property window on the target ("Edit") and clears
// the reference ("Delete"); the target's comment, when it has one, follows. The field never makes
// a target: a reference owns nothing, so an object made or pasted for it would belong to no file
// and be lost at the next save. Copying puts the target on the object clipboard.

#include "editor/fields/property_edit_field.h"

class CJButton;
class CJStaticText;
class ObjectReferenceProperty;

class ObjectReferenceEditField : public PropertyEditField {
public:
    ObjectReferenceEditField(PropertyEditHost& host, void* object,
                             const ObjectReferenceProperty& descriptor);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    bool Cut(bool testOnly) override;
    bool Copy(bool testOnly) override;
    // Refused: see the class comment.
    bool Paste(bool testOnly) override;
    bool Delete(bool testOnly) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    CJStaticText* GetTargetText() const { return m_TargetText; }
    CJButton* GetEditButton() const { return m_EditButton; }
    CJButton* GetDeleteButton() const { return m_DeleteButton; }
    CJStaticText* GetCommentText() const { return m_CommentText; }

private:
    CObject* Target() const;

    const ObjectReferenceProperty& m_Typed;
    CJStaticText* m_TargetText = nullptr;
    CJButton* m_EditButton = nullptr;
    CJButton* m_DeleteButton = nullptr;
    CJStaticText* m_CommentText = nullptr;
};
