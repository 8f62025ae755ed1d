#pragma once
// What every drawing benchmark needs before its first frame: the class records, the pixel
// tables, the blit types and shape drawing, started once per process.

#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"
#include "shapes/rendering/shape_drawing_startup.h"

inline void StartDrawingOnce() {
    static const bool started = [] {
        BuildClassRecords();
        BuildPixelTables();
        RegisterBlitTypes();
        StartShapeDrawing();
        return true;
    }();
    (void)started;
}
