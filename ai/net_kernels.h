// The networks' hidden layers and output activations as the networks run them: the same single-
// precision sums, unit by unit in input order, and the same rounded activations as the reference
// procedures in ai/activation.h, bit for bit, on two paths chosen once by the processor: the
// baseline path every x86-64 runs, and a path for processors with AVX2 that sums eight units at
// a time and takes the activation's power four units at a time from the C library's vector exp.
#pragma once

namespace ujo {

enum class NetPath {
    Baseline,  // the reference procedures as they are
    Avx2,      // eight-lane sums, four-lane exp; still no FMA: every product is rounded
};

// Whether this processor (and this build) can run a path.
bool NetPathSupported(NetPath path);
// The path the networks take: the fastest supported one, unless a test or tool chose another.
NetPath CurrentNetPath();
// Makes the networks take `path` (which must be supported); for tests and tools comparing the
// paths, before any other thread values.
void SetNetPath(NetPath path);

// A hidden layer: sums the inputs x[1..In] into cells[0..Hidden-1] with the weights input by input
// (NetWeights::hidden()) and applies the hidden activation to every cell.
void LotHiddenLayer(const float* w, const float* x, float* cells);
void SunHiddenLayer(const float* w, const float* x, float* cells);

// The sun hidden layer for a valuation that keeps each unit's sum of the leading inputs between
// calls: without `kept` it sums from the start as SunHiddenLayer does and leaves the sums of the
// inputs before `split` in keep[0..kSunHidden-1]; with `kept` (such sums for the same weights and
// leading inputs) it resumes the sums at input `split`. Either way the cells are SunHiddenLayer's
// bit for bit: every unit still adds its products in input order.
void SunHiddenLayerFrom(const float* w, const float* x, int split, const float* kept, float* keep,
                        float* cells);

// The hidden activation of n cells (n a multiple of 4) on one path, for the tests comparing them.
void HiddenActivations(NetPath path, float* cells, int n);

// The output activations as the networks store them, FinActive(x) and SunFinActive(x) rounded to
// single precision: on the baseline path those procedures, on the AVX2 path the two below.
float LotOutput(float x);
float SunOutput(float x);

// The same results from the C library's exp with a proven margin, and the power only where the
// rounding could depend on the difference.
float LotOutputActivation(float x);
float SunOutputActivation(float x);

}  // namespace ujo
