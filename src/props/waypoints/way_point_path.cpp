/*
 * Lends point lists from a cache to path requests and keeps both ends of each loan in step. While
 * a loan lasts the request points at its list, the list points back at its borrower and the list
 * is marked unavailable; a release undoes all three. Either side can be destroyed first, because
 * each destructor clears the link the other would follow. Lists change size through the reflected
 * array properties, looked up by their registered names.
 */
#include "props/waypoints/way_point_path.h"

#include <cmath>

#include "frames/frame_interface.h"
#include "objects/properties/object_reference_property.h"
#include "objects/properties/property_kinds.h"

namespace {

constexpr const char* kPointsName = "Point";
constexpr const char* kListsName = "Point List";

// The name must be registered as an array on that class: the lookup result is cast and
// dereferenced unchecked. The registrations below share the name constants for that reason.
const ArrayProperty& ArrayNamed(const ClassInfo& record, const char* name) {
    return *static_cast<const ArrayProperty*>(record.FindProperty(name));
}

}  // namespace

PARVEL_REGISTER(CFPointList, 1.0f) {
    r.Bool<&Self::m_IsAvailable>("Is Available").Default(true);
    r.Array<&Self::m_PointList>(kPointsName, "Point");
}

PARVEL_REGISTER(CWayPointPath, 3.0f) {
    r.Alias("CFindPathParams");
    r.FloatPoint<&Self::m_StartPoint>("Start Point");
    r.FloatPoint<&Self::m_EndPoint>("End Point");
    r.Float<&Self::m_Length>("Length");
    r.Float<&Self::m_MaxDistToTravel>("Max Dist To Travel");
    r.Int<&Self::m_NumFailedPaths>("Num Failed Paths");
    r.Int<&Self::m_MaxFailedPaths>("Max Failed Paths");
    r.Int<&Self::m_PosToMoveIndex>("Pos To Move Index");
    r.Float<&Self::m_DistSoFar>("Dist So Far");
    r.Add(MakeObjectReference<&Self::m_Path>("Path"));
}

PARVEL_REGISTER(CPathPointListListCache, 7.0f) {
    r.Alias("CActivePathData");
    r.Array<&Self::m_PathList>(kListsName, "Point");
}

// --- Point lists --------------------------------------------------------------------------------

CFPointList::~CFPointList() {
    // The borrower may hold another list by now, and that loan must survive this list's end.
    if (m_Borrower != nullptr && m_Borrower->GetPath() == this)
        m_Borrower->ForgetPath();
}

void CFPointList::Append(FloatPoint point) {
    const ArrayProperty& array = ArrayNamed(*SGetClassInfo(), kPointsName);
    // The old count is the index of the slot that the resize adds, so it is read first.
    const std::uint32_t count = m_PointList.Count();
    array.SetCount(this, count + 1);
    m_PointList[count] = point;
}

void CFPointList::RemoveAt(std::uint32_t i) {
    if (i < m_PointList.Count())
        ArrayNamed(*SGetClassInfo(), kPointsName).Remove(this, i);
}

void CFPointList::Clear() {
    ArrayNamed(*SGetClassInfo(), kPointsName).SetCount(this, 0);
}

// --- Requests -----------------------------------------------------------------------------------

CWayPointPath::~CWayPointPath() {
    ReleaseCachedPath();
}

void CWayPointPath::SetEndPoints(FloatPoint start, FloatPoint end) {
    m_StartPoint = start;
    m_EndPoint = end;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    m_Length = std::sqrt(dx * dx + dy * dy);
    // The limit is twice the straight distance: from (0, 0) to (30, 40) the length is 50 and the
    // limit 100.
    m_MaxDistToTravel = 2 * m_Length;
    m_NumFailedPaths = 0;
    m_MaxFailedPaths = 1;
    m_DistSoFar = 0;
    m_PosToMoveIndex = 1;
    ReleaseCachedPath();
}

void CWayPointPath::ReleaseCachedPath() {
    if (m_Path != nullptr) {
        m_Path->SetAvailable(true);
        // The back pointer is cleared only when it names this request, so another borrower's link
        // stays intact.
        if (m_Path->GetBorrower() == this)
            m_Path->SetBorrower(nullptr);
    }
    m_Path = nullptr;
}

void CWayPointPath::SetCachedPath(CFPointList* list) {
    ReleaseCachedPath();
    m_Path = list;
    if (list != nullptr)
        list->SetBorrower(this);
}

// With three points and the index at 1, two calls return true and leave 2 and then 3; the next
// finds 3 not below the count, releases the list and returns false.
bool CWayPointPath::AdvanceToNextPoint() {
    if (m_Path == nullptr)
        return false;
    if (m_PosToMoveIndex < static_cast<std::int32_t>(m_Path->GetPointCount())) {
        ++m_PosToMoveIndex;
        return true;
    }
    ReleaseCachedPath();
    return false;
}

void CWayPointPath::TakeFrom(CWayPointPath& other) {
    m_StartPoint = other.m_StartPoint;
    m_EndPoint = other.m_EndPoint;
    m_Length = other.m_Length;
    m_MaxDistToTravel = other.m_MaxDistToTravel;
    m_NumFailedPaths = other.m_NumFailedPaths;
    m_MaxFailedPaths = other.m_MaxFailedPaths;
    m_PosToMoveIndex = other.m_PosToMoveIndex;
    m_DistSoFar = other.m_DistSoFar;
    // The other request lets go without a release, so the list stays unavailable while it changes
    // hands. Clearing that pointer before releasing our own list also lets a request take from
    // itself and keep its list.
    CFPointList* list = other.m_Path;
    other.m_Path = nullptr;
    ReleaseCachedPath();
    m_Path = list;
    if (list != nullptr)
        list->SetBorrower(this);
}

void CWayPointPath::CopyFrom(const CObject& other) {
    // The held list goes back first, since the copy may overwrite the pointer and the list would
    // then stay unavailable.
    ReleaseCachedPath();
    CObject::CopyFrom(other);
    // A list has one borrower: a copy of a request starts without one.
    m_Path = nullptr;
}

void CWayPointPath::DebugDraw(CFrameInterface& frame) const {
    if (m_Path == nullptr)
        return;
    const ColorValue line(200, 150, 20);
    const ColorValue box(200, 205, 20);
    for (std::uint32_t i = 0; i < m_Path->GetPointCount(); ++i) {
        const FloatPoint at = m_Path->GetPoint(i);
        if (i > 0)
            frame.DrawSmoothLineBetween(m_Path->GetPoint(i - 1), at, line, 1.0f);
        const auto x = static_cast<std::int32_t>(at.x);
        const auto y = static_cast<std::int32_t>(at.y);
        frame.DrawRectOutlineLTRB(x - 1, y - 1, x + 2, y + 2, box);
    }
}

// --- The cache ----------------------------------------------------------------------------------

CFPointList& CPathPointListListCache::Acquire(CWayPointPath& request) {
    // Releasing first makes the request's own old list a candidate, so a repeated search can reuse
    // it.
    request.ReleaseCachedPath();
    CFPointList* list = nullptr;
    for (std::uint32_t i = 0; i < m_PathList.Count() && list == nullptr; ++i) {
        if (m_PathList[i] != nullptr && m_PathList[i]->IsAvailable())
            list = m_PathList[i].get();
    }
    if (list == nullptr) {
        const std::uint32_t count = m_PathList.Count();
        ArrayNamed(*SGetClassInfo(), kListsName).SetCount(this, count + 1);
        if (m_PathList[count] == nullptr)
            m_PathList[count] = std::make_unique<CFPointList>();
        list = m_PathList[count].get();
    }
    // The flag's registered default is true, so the list is marked unavailable only after the
    // reset.
    list->ResetToDefaults();
    list->Clear();
    list->SetAvailable(false);
    request.SetCachedPath(list);
    return *list;
}
