// Span kernels write one run of pixels of a row: they copy, fill, convert or blend `count`
// consecutive pixels. Blit functions that decode run-coded rows (every run at most 63 pixels)
// reach them through tables indexed by the run length, so that short runs cost no loop control:
// entry 0 does nothing, entries 1 to 16 are the kernel compiled for exactly that count, and
// entries 17 to 63 hold the kernel that takes its count from the argument. The tables are built
// at compile time from one loop template per kind over a per-pixel functor.
//
// How a new blit type joins:
//  1. Derive from CBlitType (blit_type.h) and give it one process-wide instance.
//  2. In its AddFunctions(), register one BlitFunction per format pair with AddFunction. Plain
//     blit functions start with BeginBlit and walk the rows with ForEachBlitRow (blit_rows.h);
//     per run they call the kernels of span_kernels.h, or tables of their own made here.
//  3. Add it to RegisterBlitTypes() in blit_type_list.cpp: a named type at its place in the
//     stored list order (caches keep the index), an unnamed one among the types whose functions
//     are built without a name. Nothing is registered during static initialisation.
//
// How a new kernel table is made: write a functor with the pixel sizes and a Pixel operation of
// the kind's arguments (below), then `constinit const SpanKernelTable<SpanCopyKernel> MyTable =
// MakeSpanTable<CopyKernels<MyOp>>();`. A functor may add
//   static bool Ready()        the kernel draws nothing while it answers false (empty tables);
//   static constexpr int kGroup and Group(...)   that many pixels per step, the rest by Pixel;
//   static void Span(...)      the whole run at once (word-wise copies and fills).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

// Kernel arguments; pointers address the first pixel of the run, in bytes.
using SpanCopyKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source, int count);
using SpanCopyAlphaKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                     const std::uint8_t* alpha, int count);
// A fill value is the pixel value: an 8-bit index, a 5:6:5 word in the low 16 bits, or a colour
// whose bytes 0, 1, 2 are blue, green, red.
using SpanFillKernel = void (*)(std::uint8_t* destination, std::uint32_t value, int count);
using SpanFillAlphaKernel = void (*)(std::uint8_t* destination, std::uint32_t value,
                                     std::uint32_t alpha, int count);

constexpr int kSpanTableSize = 64;      // runs of run-coded rows hold at most 63 pixels
constexpr int kUnrolledSpanCount = 16;  // entries compiled for their exact count

template <class Kernel>
using SpanKernelTable = std::array<Kernel, kSpanTableSize>;

namespace span_detail {

// Count template arguments: a positive count is fixed at compile time, 0 draws nothing and
// kTakeCount reads the count argument.
constexpr int kTakeCount = -1;

template <int kFixed>
constexpr int RunLength(int count) {
    return kFixed == kTakeCount ? count : kFixed;
}

template <class Op>
bool IsReady() {
    if constexpr (requires { Op::Ready(); })
        return Op::Ready();
    else
        return true;
}

template <class Op>
constexpr int GroupSize() {
    if constexpr (requires { Op::kGroup; })
        return Op::kGroup;
    else
        return 0;
}

template <class Op, int kFixed>
void CopySpan(std::uint8_t* destination, const std::uint8_t* source, int count) {
    int n = RunLength<kFixed>(count);
    if (n <= 0 || !IsReady<Op>())
        return;
    if constexpr (requires { Op::Span(destination, source, n); }) {
        Op::Span(destination, source, n);
    } else {
        if constexpr (GroupSize<Op>() > 0) {
            for (; n >= GroupSize<Op>(); n -= GroupSize<Op>()) {
                Op::Group(destination, source);
                destination += GroupSize<Op>() * Op::kDestinationBytes;
                source += GroupSize<Op>() * Op::kSourceBytes;
            }
        }
        for (; n > 0; --n) {
            Op::Pixel(destination, source);
            destination += Op::kDestinationBytes;
            source += Op::kSourceBytes;
        }
    }
}

template <class Op, int kFixed>
void CopyAlphaSpan(std::uint8_t* destination, const std::uint8_t* source, const std::uint8_t* alpha,
                   int count) {
    int n = RunLength<kFixed>(count);
    if (n <= 0 || !IsReady<Op>())
        return;
    if constexpr (GroupSize<Op>() > 0) {
        for (; n >= GroupSize<Op>(); n -= GroupSize<Op>()) {
            Op::Group(destination, source, alpha);
            destination += GroupSize<Op>() * Op::kDestinationBytes;
            source += GroupSize<Op>() * Op::kSourceBytes;
            alpha += GroupSize<Op>();
        }
    }
    for (; n > 0; --n) {
        Op::Pixel(destination, source, *alpha++);
        destination += Op::kDestinationBytes;
        source += Op::kSourceBytes;
    }
}

template <class Op, int kFixed>
void FillSpan(std::uint8_t* destination, std::uint32_t value, int count) {
    int n = RunLength<kFixed>(count);
    if (n <= 0 || !IsReady<Op>())
        return;
    if constexpr (requires { Op::Span(destination, value, n); }) {
        Op::Span(destination, value, n);
    } else {
        if constexpr (GroupSize<Op>() > 0) {
            for (; n >= GroupSize<Op>(); n -= GroupSize<Op>()) {
                Op::Group(destination, value);
                destination += GroupSize<Op>() * Op::kDestinationBytes;
            }
        }
        for (; n > 0; --n) {
            Op::Pixel(destination, value);
            destination += Op::kDestinationBytes;
        }
    }
}

template <class Op, int kFixed>
void FillAlphaSpan(std::uint8_t* destination, std::uint32_t value, std::uint32_t alpha, int count) {
    int n = RunLength<kFixed>(count);
    if (n <= 0 || !IsReady<Op>())
        return;
    if constexpr (GroupSize<Op>() > 0) {
        for (; n >= GroupSize<Op>(); n -= GroupSize<Op>()) {
            Op::Group(destination, value, alpha);
            destination += GroupSize<Op>() * Op::kDestinationBytes;
        }
    }
    for (; n > 0; --n) {
        Op::Pixel(destination, value, alpha);
        destination += Op::kDestinationBytes;
    }
}

}  // namespace span_detail

// The kernel families of a functor, one per kind: KernelAt<n> is the kernel for n pixels.
template <class Op>
struct CopyKernels {
    using Kernel = SpanCopyKernel;
    template <int kFixed>
    static constexpr Kernel kKernel = &span_detail::CopySpan<Op, kFixed>;
};
template <class Op>
struct CopyAlphaKernels {
    using Kernel = SpanCopyAlphaKernel;
    template <int kFixed>
    static constexpr Kernel kKernel = &span_detail::CopyAlphaSpan<Op, kFixed>;
};
template <class Op>
struct FillKernels {
    using Kernel = SpanFillKernel;
    template <int kFixed>
    static constexpr Kernel kKernel = &span_detail::FillSpan<Op, kFixed>;
};
template <class Op>
struct FillAlphaKernels {
    using Kernel = SpanFillAlphaKernel;
    template <int kFixed>
    static constexpr Kernel kKernel = &span_detail::FillAlphaSpan<Op, kFixed>;
};

// Entry 0 does nothing, 1 to 16 are fixed-count kernels, 17 to 63 the loop kernel.
template <class Family>
constexpr SpanKernelTable<typename Family::Kernel> MakeSpanTable() {
    SpanKernelTable<typename Family::Kernel> table{};
    [&]<int... kCounts>(std::integer_sequence<int, kCounts...>) {
        ((table[kCounts] = Family::template kKernel<kCounts>), ...);
    }
    (std::make_integer_sequence<int, kUnrolledSpanCount + 1>{});
    for (int n = kUnrolledSpanCount + 1; n < kSpanTableSize; ++n)
        table[n] = Family::template kKernel<span_detail::kTakeCount>;
    return table;
}

// Every entry the loop kernel (the conversion tables).
template <class Family>
constexpr SpanKernelTable<typename Family::Kernel> MakeLoopSpanTable() {
    SpanKernelTable<typename Family::Kernel> table{};
    for (auto& entry : table)
        entry = Family::template kKernel<span_detail::kTakeCount>;
    return table;
}
