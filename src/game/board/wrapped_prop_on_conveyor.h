#pragma once
// The carrier of one item on the conveyor belt: a piece or a conveyor power-up, held as its
// "Wrapped Object". The level in progress's conveyor list owns the carriers and each carrier owns
// what it wraps; whoever takes an item off the belt takes it out of its carrier first. A carrier
// never stands in a layer.

#include <memory>

#include "props/prop.h"

class CPropParvelShape;

class CWrappedPropOnConveyor : public CProp {
    PARVEL_CLASS(CWrappedPropOnConveyor, CProp);

public:
    CWrappedPropOnConveyor();
    ~CWrappedPropOnConveyor() override;

    CObject* GetWrappedObject() const { return m_WrappedObject.get(); }
    void SetWrappedObject(std::unique_ptr<CObject> wrapped) {
        m_WrappedObject = std::move(wrapped);
    }
    [[nodiscard]] std::unique_ptr<CObject> TakeWrappedObject() {
        return std::move(m_WrappedObject);
    }
    // The wrapped prop when it is a piece, else null.
    CPropParvelShape* GetShape() const;
    // The wrapped prop when it is a power-up (a prop that is no piece), else null.
    CProp* GetPowerUp() const;

private:
    std::unique_ptr<CObject> m_WrappedObject;
};
