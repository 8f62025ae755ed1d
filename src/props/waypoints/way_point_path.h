#pragma once
// A path request and the lists its routes are written into. A request names a start and an end
// point and borrows a point list from a cache that owns every list and hands them out again once
// released, so that repeated searches allocate nothing. The mover fields of a request are state
// for whatever follows the route; the search reads only the two points and the list.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"

class CFrameInterface;
class CWayPointPath;

class CFPointList : public CObject {
    PARVEL_CLASS(CFPointList, CObject);

public:
    CFPointList() = default;
    // A request that still borrows the list forgets it.
    ~CFPointList() override;

    bool IsAvailable() const { return m_IsAvailable; }
    void SetAvailable(bool available) { m_IsAvailable = available; }
    std::uint32_t GetPointCount() const { return m_PointList.Count(); }
    FloatPoint GetPoint(std::uint32_t i) const { return m_PointList[i]; }
    void Append(FloatPoint point);
    void RemoveAt(std::uint32_t i);
    void Clear();

    // The request that borrows the list, told when the list dies first.
    void SetBorrower(CWayPointPath* request) { m_Borrower = request; }
    CWayPointPath* GetBorrower() const { return m_Borrower; }

private:
    bool m_IsAvailable = true;
    PropertyArray<FloatPoint> m_PointList;
    CWayPointPath* m_Borrower = nullptr;
};

class CWayPointPath : public CObject {
    PARVEL_CLASS(CWayPointPath, CObject);

public:
    CWayPointPath() = default;
    ~CWayPointPath() override;

    // Stores both points, measures the request and releases the held list.
    void SetEndPoints(FloatPoint start, FloatPoint end);
    FloatPoint GetStartPoint() const { return m_StartPoint; }
    FloatPoint GetEndPoint() const { return m_EndPoint; }
    float GetLength() const { return m_Length; }
    float GetMaxDistToTravel() const { return m_MaxDistToTravel; }
    std::int32_t GetNumFailedPaths() const { return m_NumFailedPaths; }
    std::int32_t GetMaxFailedPaths() const { return m_MaxFailedPaths; }
    std::int32_t GetPosToMoveIndex() const { return m_PosToMoveIndex; }
    float GetDistSoFar() const { return m_DistSoFar; }

    // The borrowed list, or null.
    CFPointList* GetPath() const { return m_Path; }
    // Marks the held list available and forgets it; the cache keeps it.
    void ReleaseCachedPath();
    // Releases the old list and borrows this one.
    void SetCachedPath(CFPointList* list);
    // Steps to the next point of the route; at its end the list is released and the answer false.
    bool AdvanceToNextPoint();
    // Takes the other's values and its list, which the other then no longer holds.
    void TakeFrom(CWayPointPath& other);
    // The list forgets this request without being released (it is dying).
    void ForgetPath() { m_Path = nullptr; }

    // The route's points joined by smooth lines, with a small box at each.
    void DebugDraw(CFrameInterface& frame) const;

    void CopyFrom(const CObject& other) override;

private:
    FloatPoint m_StartPoint;
    FloatPoint m_EndPoint;
    float m_Length = 0;
    float m_MaxDistToTravel = 0;
    std::int32_t m_NumFailedPaths = 0;
    std::int32_t m_MaxFailedPaths = 0;
    std::int32_t m_PosToMoveIndex = 0;
    float m_DistSoFar = 0;
    CFPointList* m_Path = nullptr;
};

// Owns the point lists that requests borrow.
class CPathPointListListCache : public CObject {
    PARVEL_CLASS(CPathPointListListCache, CObject);

public:
    // Releases the request's list and lends it the first available one (a new one when none is),
    // empty, reset and unavailable.
    CFPointList& Acquire(CWayPointPath& request);
    std::uint32_t GetListCount() const { return m_PathList.Count(); }

private:
    PropertyArray<std::unique_ptr<CFPointList>> m_PathList;
};
