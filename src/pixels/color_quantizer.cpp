/*
 * Reduces a colour histogram to a small palette by greedy box cutting. Quantize checks the input,
 * allocates the boxes and a heap, and lets a Cutter split one box around all pixels until the
 * colour limit is reached or no box can be cut. The heap holds only boxes that can still be cut,
 * the one with the largest error on top. Every box is kept shrunk to its occupied planes, so no
 * box is empty and the final division by its pixel count is valid.
 */
#include "pixels/color_quantizer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <utility>

// Sums are 64-bit: the squares of a full-screen image overflow 32 bits, which would make the
// errors, and so the cuts, meaningless.

namespace {

constexpr int kAxes = 3;
constexpr int kChannelScale = 4;  // a cell coordinate times 4 is the channel value

// Pixel count, coordinate sums and sum of squares for a set of cells. These add and subtract
// exactly, so the error of any part follows without visiting its pixels again.
struct Totals {
    uint64_t count = 0;
    uint64_t sumOfSquares = 0;
    std::array<uint64_t, kAxes> sum{};

    void Add(const Totals& other) {
        count += other.count;
        sumOfSquares += other.sumOfSquares;
        for (int k = 0; k < kAxes; ++k)
            sum[k] += other.sum[k];
    }
    // The other set must be contained in this one, or the unsigned fields wrap round.
    Totals Minus(const Totals& other) const {
        Totals result = *this;
        result.count -= other.count;
        result.sumOfSquares -= other.sumOfSquares;
        for (int k = 0; k < kAxes; ++k)
            result.sum[k] -= other.sum[k];
        return result;
    }
    // Sum of squared distances from the mean.
    double Error() const {
        if (count == 0)
            return 0;
        double squaredSums = 0;
        for (uint64_t s : sum)
            squaredSums += static_cast<double>(s) * static_cast<double>(s);
        // Two pixels at cells (0,0,0) and (2,0,0) have squares 4, sum 2 and count 2, so the error
        // is 4 - 4/2 = 2: each lies 1 from the mean.
        return static_cast<double>(sumOfSquares) - squaredSums / static_cast<double>(count);
    }
};

struct QuantizerBox {
    double errorKey = 0;
    Totals totals;
    std::array<int, kAxes> low{};
    std::array<int, kAxes> high{};  // inclusive

    // False means that the box has shrunk to a single cell, which leaves nothing to separate.
    bool CanBeCut() const { return low[0] != high[0] || low[1] != high[1] || low[2] != high[2]; }
};

class Cutter {
public:
    // The arrays are borrowed: boxes needs room for maxColors entries and heap for one more, since
    // its slot 0 is unused. Quantize reads the boxes after Run has returned.
    Cutter(std::span<const uint32_t> histogram, QuantizerBox* boxes, int* heap)
        : m_Histogram(histogram), m_Boxes(boxes), m_Heap(heap) {}

    int Run(int maxColors) {
        QuantizerBox& first = m_Boxes[0];
        first.low = {0, 0, 0};
        first.high = {ColorQuantizer::kSide - 1, ColorQuantizer::kSide - 1,
                      ColorQuantizer::kSide - 1};
        Shrink(first);
        first.totals = Measure(first.low, first.high);
        first.errorKey = 1;  // alone in the heap, so its key does not matter
        m_BoxCount = 1;
        if (first.CanBeCut())
            Insert(0);
        while (m_BoxCount < maxColors && m_HeapSize > 0)
            CutTop();
        return m_BoxCount;
    }

private:
    uint32_t Cell(int c0, int c1, int c2) const {
        return m_Histogram[(c0 * ColorQuantizer::kSide + c1) * ColorQuantizer::kSide + c2];
    }

    Totals Measure(const std::array<int, kAxes>& low, const std::array<int, kAxes>& high) const {
        Totals totals;
        for (int c0 = low[0]; c0 <= high[0]; ++c0)
            for (int c1 = low[1]; c1 <= high[1]; ++c1)
                for (int c2 = low[2]; c2 <= high[2]; ++c2) {
                    const uint64_t n = Cell(c0, c1, c2);
                    if (n == 0)
                        continue;
                    totals.count += n;
                    totals.sum[0] += n * c0;
                    totals.sum[1] += n * c1;
                    totals.sum[2] += n * c2;
                    totals.sumOfSquares += n * (c0 * c0 + c1 * c1 + c2 * c2);
                }
        return totals;
    }

    // The totals of the plane at `plane` of `axis`, within the box's other two ranges.
    Totals MeasurePlane(const QuantizerBox& box, int axis, int plane) const {
        std::array<int, kAxes> low = box.low;
        std::array<int, kAxes> high = box.high;
        low[axis] = high[axis] = plane;
        return Measure(low, high);
    }

    bool PlaneIsOccupied(const QuantizerBox& box, int axis, int plane) const {
        return MeasurePlane(box, axis, plane).count != 0;
    }

    // Draws every bound in to the outermost planes that hold pixels.
    void Shrink(QuantizerBox& box) const {
        // Only empty planes are dropped, so the box's totals do not change. The box must hold a
        // pixel; then both end planes of each axis are occupied afterwards, and any cut between
        // them leaves two non-empty parts.
        for (int axis = 0; axis < kAxes; ++axis)
            while (box.low[axis] < box.high[axis] && !PlaneIsOccupied(box, axis, box.low[axis]))
                ++box.low[axis];
        for (int axis = 0; axis < kAxes; ++axis)
            while (box.high[axis] > box.low[axis] && !PlaneIsOccupied(box, axis, box.high[axis]))
                --box.high[axis];
    }

    struct Cut {
        double score = std::numeric_limits<double>::infinity();
        int axis = 0;
        int plane = 0;
    };

    // The first plane of the axis whose cut leaves the least error in the two parts.
    Cut BestCutAlong(const QuantizerBox& box, int axis) const {
        Cut best;
        best.axis = axis;
        Totals lower;
        // The last plane is left out, as cutting behind it would leave no upper part. With one
        // pixel each at 0, 1 and 10 on this axis, plane 0 scores 0 + 40.5 and plane 1 scores 0.5 +
        // 0. Planes 2 to 9 also score 0.5, but the strict comparison keeps plane 1.
        for (int plane = box.low[axis]; plane < box.high[axis]; ++plane) {
            lower.Add(MeasurePlane(box, axis, plane));
            const double score = lower.Error() + box.totals.Minus(lower).Error();
            if (score < best.score) {
                best.score = score;
                best.plane = plane;
            }
        }
        // An axis only one plane wide never enters the loop and returns an infinite score, so it
        // loses to any axis that can be cut.
        return best;
    }

    void CutTop() {
        const int lowerIndex = m_Heap[1];
        QuantizerBox& lower = m_Boxes[lowerIndex];
        Cut cut = BestCutAlong(lower, 0);
        for (int axis = 1; axis < kAxes; ++axis) {
            const Cut candidate = BestCutAlong(lower, axis);
            if (candidate.score < cut.score)
                cut = candidate;
        }

        // The lower part reuses the slot of the box being cut and the upper part takes the next
        // free one. The array never moves, so both references stay valid.
        const int upperIndex = m_BoxCount++;
        QuantizerBox& upper = m_Boxes[upperIndex];
        const Totals whole = lower.totals;
        upper = lower;
        lower.high[cut.axis] = cut.plane;
        upper.low[cut.axis] = cut.plane + 1;
        Shrink(lower);
        Shrink(upper);
        lower.totals = Measure(lower.low, lower.high);
        // Subtraction saves a second measuring pass. It holds because the shrinking above removed
        // no pixels from either part.
        upper.totals = whole.Minus(lower.totals);
        lower.errorKey = lower.totals.Error();
        upper.errorKey = upper.totals.Error();

        const bool lowerCuts = lower.CanBeCut();
        const bool upperCuts = upper.CanBeCut();
        // The cut box is still at the top of the heap, now with a new key. If neither part can be
        // cut, the last entry replaces it; if only the upper part can, that part takes its place.
        if (!lowerCuts && !upperCuts) {
            m_Heap[1] = m_Heap[m_HeapSize--];
            SiftDown(1);
        } else if (!lowerCuts) {
            m_Heap[1] = upperIndex;
            SiftDown(1);
        } else {
            // The top is put in order before the insertion, because Insert relies on the rest
            // already being a valid heap.
            SiftDown(1);
            if (upperCuts)
                Insert(upperIndex);
        }
    }

    double Key(int position) const { return m_Boxes[m_Heap[position]].errorKey; }

    void SiftDown(int position) {
        while (true) {
            int child = position * 2;
            if (child > m_HeapSize)
                return;
            // Picks the child with the larger key, so that after the swap the new parent is no
            // smaller than either child.
            if (child + 1 <= m_HeapSize && Key(child + 1) > Key(child))
                ++child;
            if (Key(child) <= Key(position))
                return;
            std::swap(m_Heap[child], m_Heap[position]);
            position = child;
        }
    }

    void Insert(int boxIndex) {
        int position = ++m_HeapSize;
        m_Heap[position] = boxIndex;
        while (position > 1 && Key(position / 2) < Key(position)) {
            std::swap(m_Heap[position / 2], m_Heap[position]);
            position /= 2;
        }
    }

    std::span<const uint32_t> m_Histogram;
    QuantizerBox* m_Boxes;
    int* m_Heap;  // 1-based max-heap of box indices by error key
    int m_HeapSize = 0;
    int m_BoxCount = 0;
};

bool IsEmpty(std::span<const uint32_t> histogram) {
    return std::all_of(histogram.begin(), histogram.end(), [](uint32_t n) { return n == 0; });
}

}  // namespace

bool ColorQuantizer::Quantize(std::span<const uint32_t> histogram, int maxColors,
                              std::span<uint8_t> outEntries, int& count) {
    // A longer histogram is accepted, but only its first kCells cells are used.
    if (histogram.size() < static_cast<size_t>(kCells))
        return false;
    histogram = histogram.first(kCells);
    // Each colour takes three bytes. The bound by kCells also keeps the count within an int.
    const int room = static_cast<int>(std::min<size_t>(outEntries.size() / kAxes, kCells));
    maxColors = std::min(maxColors, room);
    if (maxColors <= 0 || IsEmpty(histogram)) {
        count = 0;
        return true;
    }

    std::unique_ptr<QuantizerBox[]> boxes(new (std::nothrow) QuantizerBox[maxColors]);
    std::unique_ptr<int[]> heap(new (std::nothrow) int[maxColors + 1]);
    if (!boxes || !heap)
        return false;

    count = Cutter(histogram, boxes.get(), heap.get()).Run(maxColors);
    for (int i = 0; i < count; ++i) {
        const Totals& totals = boxes[i].totals;
        // Half the count is added to round to the nearest value. Pixels in cells 10, 10 and 11
        // give (1 + 31 * 4) / 3 = 41. The largest cell, 63, gives 252, so the result fits a byte.
        for (int k = 0; k < kAxes; ++k)
            outEntries[i * kAxes + k] = static_cast<uint8_t>(
                (totals.count / 2 + totals.sum[k] * kChannelScale) / totals.count);
    }
    return true;
}
