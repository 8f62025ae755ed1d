#include "shapes/rendering/shape_drawing_startup.h"

#include "frames/frame_interface.h"
#include "frames/smooth_line_stroker.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "shapes/rendering/shape2d_outline_renderer.h"
#include "shapes/rendering/shape2d_stroke_shelf.h"

namespace {

// The frames' wide smooth line on 32-bit frames: a path of one move and one line, stroked by the
// outline renderer through the frame's DrawRenderable. Outlines of cells and shapes are a few
// lines drawn again and again, so their strokes are kept by shape.
class OutlineStroker final : public SmoothLineStroker {
public:
    void Stroke(CFrameInterface& frame, FloatPoint a, FloatPoint b, ColorValue colour,
                float width) override {
        Shape2DPath path;
        path.MoveToPoint(a);
        path.LineToPoint(b);
        CShape2DOutlineRenderer renderer;
        renderer.m_Path = &path;
        renderer.m_Width = width;
        renderer.m_Color = colour;
        renderer.m_StrokeShelf = &m_Shelf;
        // The stroke's result is the frame's business: a line too thin to draw draws nothing.
        static_cast<void>(frame.DrawRenderable(renderer));
    }

private:
    Shape2DStrokeShelf m_Shelf;
};

OutlineStroker g_OutlineStroker;

}  // namespace

void StartShapeDrawing() {
    RegisterAggRenderingBufferProperty();
    SetSmoothLineStroker(&g_OutlineStroker);
}
