/*
 * Adds a second master pointer to an X display and sends motion and button events through either
 * one. Start opens the connection, creates the master and looks up the ids of both masters and of
 * their XTEST devices. Move and Button first make the wanted master this client's own pointer and
 * then send one XTEST request, so those two steps must keep their order. The destructor closes the
 * connection that Start opened.
 */
#include "support/e2e/extra_pointers.h"

#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/xtestproto.h>

#include <string>

namespace fixtures {
namespace {

constexpr const char* kCorePointer = "Virtual core pointer";
constexpr const char* kSyntheticSuffix = " XTEST pointer";

}  // namespace

ExtraPointers::~ExtraPointers() {
    if (m_Display != nullptr)
        XCloseDisplay(m_Display);
}

bool ExtraPointers::Start(const std::string& secondName) {
    m_Display = XOpenDisplay(nullptr);
    if (m_Display == nullptr)
        return false;
    int event = 0, error = 0, inputOpcode = 0;
    int major = 2, minor = 2;
    // The server assigns extension opcodes at run time; the one of XTEST is kept because Fake
    // writes it into its request.
    if (!XQueryExtension(m_Display, "XTEST", &m_TestOpcode, &event, &error) ||
        !XQueryExtension(m_Display, "XInputExtension", &inputOpcode, &event, &error) ||
        XIQueryVersion(m_Display, &major, &minor) != Success)
        return false;
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    std::string name = secondName;
    add.name = name.data();
    add.send_core = True;
    add.enable = True;
    if (XIChangeHierarchy(m_Display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1) !=
        Success)
        return false;
    XSync(m_Display, False);

    const std::string masters[2] = {kCorePointer, secondName + " pointer"};
    // The server derives device names from the master's name: for "Second" the loop looks for
    // "Second pointer" and "Second XTEST pointer".
    const std::string synthetic[2] = {"Virtual core" + std::string(kSyntheticSuffix),
                                      secondName + kSyntheticSuffix};
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_Display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        for (int p = 0; p < 2; ++p) {
            if (masters[p] == info[i].name)
                m_Masters[p] = info[i].deviceid;
            if (synthetic[p] == info[i].name)
                (p == 0 ? m_FirstDevice : m_SecondDevice) = info[i].deviceid;
        }
    }
    XIFreeDeviceInfo(info);
    // An id still at -1 means that its device was not listed.
    return m_Masters[0] >= 0 && m_Masters[1] >= 0 && m_FirstDevice >= 0 && m_SecondDevice >= 0;
}

bool ExtraPointers::UsePointer(int pointer) {
    // Synthetic input of a client goes through the synthetic device of the client's pointer.
    if (m_Display == nullptr || pointer < 0 || pointer > 1 ||
        XISetClientPointer(m_Display, None, m_Masters[pointer]) != Success)
        return false;
    XSync(m_Display, False);
    return true;
}

// Fills in the XTEST request itself. The local must be called dpy, since Xlib's internal macros
// use that name. For a motion, detail 1 makes x and y an offset; they travel as 16-bit numbers.
// The result is always true, so a false from Move or Button comes from UsePointer.
bool ExtraPointers::Fake(int type, int detail, int x, int y) {
    Display* dpy = m_Display;
    xXTestFakeInputReq* req = nullptr;
    LockDisplay(dpy);
    GetReq(XTestFakeInput, req);
    req->reqType = static_cast<CARD8>(m_TestOpcode);
    req->xtReqType = X_XTestFakeInput;
    req->type = static_cast<BYTE>(type);
    req->detail = static_cast<BYTE>(detail);
    req->time = CurrentTime;
    req->root = type == MotionNotify ? RootWindow(dpy, DefaultScreen(dpy)) : None;
    req->rootX = static_cast<INT16>(x);
    req->rootY = static_cast<INT16>(y);
    req->deviceid = 0;
    UnlockDisplay(dpy);
    SyncHandle();
    XSync(dpy, False);
    return true;
}

bool ExtraPointers::Move(int pointer, int dx, int dy) {
    constexpr int kRelative = 1;
    return UsePointer(pointer) && Fake(MotionNotify, kRelative, dx, dy);
}

bool ExtraPointers::Button(int pointer, int button, bool down) {
    return UsePointer(pointer) && Fake(down ? ButtonPress : ButtonRelease, button, 0, 0);
}

}  // namespace fixtures
