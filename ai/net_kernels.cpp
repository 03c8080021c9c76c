// The networks' hidden layers and output activations on the baseline path and the AVX2 path.
//
// Both paths give the reference procedures' results bit for bit. Sums: every unit adds its
// products in input order in single precision, one rounded product and one rounded sum at a time;
// the lanes of a vector are different units, so a wider vector changes nothing but the speed (the
// AVX2 target has no FMA, and nothing here is built with fast-math).
//
// Powers: a^-x is taken as exp(-x ln a). With ln a correctly rounded, the argument is within
// |x| ln a 2^-52 of the exact one, so exp of it is within a relative |x| 2^-51 of the power,
// plus the error of exp itself (the C library's scalar exp stays below one unit in the last
// place, its vector exp below four) and of the power (below one). 1 / (1 + p) adds two
// roundings. The margin below, (|x| + 16) 2^-50 relative, is twice that sum and more: when
// the single-precision roundings of both ends of the margin agree, the power's own result rounds
// to the same value, and where they differ the power itself is taken.
#include "ai/net_kernels.h"

#include <cmath>
#include <cstring>

#include "ai/activation.h"
#include "ai/ai.h"
#include "game/net_shape.h"

#if defined(__x86_64__) && defined(__GLIBC__) && defined(UJO_HAVE_MVEC)
#define UJO_NET_AVX2 1
#include <immintrin.h>
#endif

namespace ujo {
namespace {

double Margin(double x) {
    return (std::fabs(x) + 16.0) * 0x1p-50;
}

// --- Baseline path: the reference procedures themselves.

template <int In, int Hidden>
void HiddenLayerBaseline(const float* w, const float* x, float* cells) {
    SumHidden<In, Hidden>(w, x, cells);
    for (int k = 0; k < Hidden; ++k) cells[k] = HiddenActivation(cells[k]);
}

void ActivationsBaseline(float* cells, int n) {
    for (int k = 0; k < n; ++k) cells[k] = HiddenActivation(cells[k]);
}

// SumHidden of the sun network resumed at input `split` from `kept`, or from the start keeping the
// sums of the inputs before `split` in `keep`; then the hidden activation.
void SunLayerFromBaseline(const float* w, const float* x, int split, const float* kept, float* keep,
                          float* cells) {
    typedef float Lanes __attribute__((vector_size(16)));
    constexpr int kGroups = kSunHidden / 4;
    Lanes s[kGroups] = {};
    auto add = [&](int first, int last) {
        for (int j = first - 1; j < last; ++j) {
            const float xj = x[j + 1];
            const Lanes xs = {xj, xj, xj, xj};
            const float* row = w + j * kSunHidden;
            for (int k = 0; k < kGroups; ++k) {
                Lanes wk;
                std::memcpy(&wk, row + 4 * k, sizeof wk);
                s[k] += wk * xs;
            }
        }
    };
    if (kept) {
        std::memcpy(s, kept, sizeof s);
    } else {
        add(1, split - 1);
        std::memcpy(keep, s, sizeof s);
    }
    add(split, kSunInputs);
    std::memcpy(cells, s, sizeof s);
    ActivationsBaseline(cells, kSunHidden);
}

// --- AVX2 path.

#ifdef UJO_NET_AVX2

// The C library's exp of four doubles (libmvec, the x86-64 vector function ABI's AVX2 variant).
extern "C" __m256d _ZGVdN4v_exp(__m256d) __attribute__((target("avx2")));

__attribute__((target("avx2"))) void ActivationsAvx2(float* cells, int n) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d lnBase = _mm256_set1_pd(kLnHiddenBase);
    const __m256d limit = _mm256_set1_pd(700.0);
    const __m256d sixteen = _mm256_set1_pd(16.0);
    const __m256d scale = _mm256_set1_pd(0x1p-50);
    for (int i = 0; i < n; i += 4) {
        const __m128 xf = _mm_loadu_ps(cells + i);
        const __m256d x = _mm256_cvtps_pd(xf);
        const __m256d arg = _mm256_mul_pd(_mm256_xor_pd(x, sign), lnBase);  // -x ln 2.7183
        const __m256d d = _mm256_div_pd(one, _mm256_add_pd(one, _ZGVdN4v_exp(arg)));
        const __m256d margin =
            _mm256_mul_pd(_mm256_add_pd(_mm256_andnot_pd(sign, x), sixteen), scale);
        const __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(d, _mm256_sub_pd(one, margin)));
        const __m128 hi = _mm256_cvtpd_ps(_mm256_mul_pd(d, _mm256_add_pd(one, margin)));
        const int sure = _mm256_movemask_pd(_mm256_cmp_pd(arg, limit, _CMP_LT_OQ)) &
                         _mm_movemask_ps(_mm_cmpeq_ps(lo, hi));
        _mm_storeu_ps(cells + i, lo);
        if (sure != 0xF) {
            float orig[4];
            _mm_storeu_ps(orig, xf);
            for (int k = 0; k < 4; ++k) {
                if (!(sure >> k & 1)) cells[i + k] = HiddenActivation(orig[k]);
            }
        }
    }
}

// Eight units per vector (and four for a remainder of four), each lane one unit's own sum. The
// sums stay in named registers: an array of them would pass through memory at every input.
template <int In, int Hidden>
__attribute__((target("avx2"))) void HiddenLayerAvx2(const float* w, const float* x, float* cells) {
    static_assert(Hidden == 16 || Hidden == 20);
    __m256 s0 = _mm256_setzero_ps();
    __m256 s1 = _mm256_setzero_ps();
    __m128 t = _mm_setzero_ps();
    for (int j = 0; j < In; ++j) {
        const float* row = w + j * Hidden;
        const __m256 xs = _mm256_set1_ps(x[j + 1]);
        s0 = _mm256_add_ps(s0, _mm256_mul_ps(_mm256_loadu_ps(row), xs));
        s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_loadu_ps(row + 8), xs));
        if constexpr (Hidden == 20) {
            t = _mm_add_ps(t, _mm_mul_ps(_mm_loadu_ps(row + 16), _mm256_castps256_ps128(xs)));
        }
    }
    _mm256_storeu_ps(cells, s0);
    _mm256_storeu_ps(cells + 8, s1);
    if constexpr (Hidden == 20) _mm_storeu_ps(cells + 16, t);
    ActivationsAvx2(cells, Hidden);
}

// SunLayerFromBaseline on the AVX2 path, with the sums in registers throughout as in
// HiddenLayerAvx2.
__attribute__((target("avx2"))) void SunLayerFromAvx2(const float* w, const float* x, int split,
                                                      const float* kept, float* keep,
                                                      float* cells) {
    static_assert(kSunHidden == 16);
    __m256 s0 = _mm256_setzero_ps();
    __m256 s1 = _mm256_setzero_ps();
    const auto add = [&](int first, int last) __attribute__((target("avx2"))) {
        for (int j = first - 1; j < last; ++j) {
            const float* row = w + j * kSunHidden;
            const __m256 xs = _mm256_set1_ps(x[j + 1]);
            s0 = _mm256_add_ps(s0, _mm256_mul_ps(_mm256_loadu_ps(row), xs));
            s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_loadu_ps(row + 8), xs));
        }
    };
    if (kept) {
        s0 = _mm256_loadu_ps(kept);
        s1 = _mm256_loadu_ps(kept + 8);
    } else {
        add(1, split - 1);
        _mm256_storeu_ps(keep, s0);
        _mm256_storeu_ps(keep + 8, s1);
    }
    add(split, kSunInputs);
    _mm256_storeu_ps(cells, s0);
    _mm256_storeu_ps(cells + 8, s1);
    ActivationsAvx2(cells, kSunHidden);
}

#endif  // UJO_NET_AVX2

float LotOutputBaseline(float x) {
    return FinActive(x);
}

float SunOutputBaseline(float x) {
    return static_cast<float>(SunFinActive(x));
}

struct Kernels {
    NetPath path;
    void (*lot)(const float*, const float*, float*);
    void (*sun)(const float*, const float*, float*);
    float (*lotOut)(float);
    float (*sunOut)(float);
    void (*sunFrom)(const float*, const float*, int, const float*, float*, float*);
};

constexpr Kernels kBaseline{NetPath::Baseline,
                            HiddenLayerBaseline<kLotInputs, kLotHidden>,
                            HiddenLayerBaseline<kSunInputs, kSunHidden>,
                            LotOutputBaseline,
                            SunOutputBaseline,
                            SunLayerFromBaseline};

Kernels KernelsFor(NetPath path) {
#ifdef UJO_NET_AVX2
    if (path == NetPath::Avx2) {
        return {NetPath::Avx2,
                HiddenLayerAvx2<kLotInputs, kLotHidden>,
                HiddenLayerAvx2<kSunInputs, kSunHidden>,
                LotOutputActivation,
                SunOutputActivation,
                SunLayerFromAvx2};
    }
#endif
    (void)path;
    return kBaseline;
}

// The baseline until start-up has looked at the processor, so that a network run by another
// start-up initializer is right too.
constinit Kernels g_kernels = kBaseline;
[[maybe_unused]] const bool g_chosen = [] {
    if (NetPathSupported(NetPath::Avx2)) g_kernels = KernelsFor(NetPath::Avx2);
    return true;
}();

}  // namespace

bool NetPathSupported(NetPath path) {
    if (path == NetPath::Baseline) return true;
#ifdef UJO_NET_AVX2
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

NetPath CurrentNetPath() {
    return g_kernels.path;
}

void SetNetPath(NetPath path) {
    if (NetPathSupported(path)) g_kernels = KernelsFor(path);
}

void LotHiddenLayer(const float* w, const float* x, float* cells) {
    g_kernels.lot(w, x, cells);
}

void SunHiddenLayer(const float* w, const float* x, float* cells) {
    g_kernels.sun(w, x, cells);
}

void SunHiddenLayerFrom(const float* w, const float* x, int split, const float* kept, float* keep,
                        float* cells) {
    g_kernels.sunFrom(w, x, split, kept, keep, cells);
}

float LotOutput(float x) {
    return g_kernels.lotOut(x);
}

float SunOutput(float x) {
    return g_kernels.sunOut(x);
}

void HiddenActivations(NetPath path, float* cells, int n) {
#ifdef UJO_NET_AVX2
    if (path == NetPath::Avx2 && NetPathSupported(path)) {
        ActivationsAvx2(cells, n);
        return;
    }
#endif
    (void)path;
    ActivationsBaseline(cells, n);
}

float LotOutputActivation(float x) {
    const double xd = x;
    const double arg = -xd * kLnLotOutputBase;
    if (arg < 700.0) {
        const double d = 1.0 / (1.0 + std::exp(arg));
        const double m = Margin(xd);
        const float lo = static_cast<float>(d * (1.0 - m));
        if (lo == static_cast<float>(d * (1.0 + m)))
            return lo * static_cast<float>(kLotOutputScale) + static_cast<float>(kLotOutputShift);
    }
    return FinActive(x);
}

float SunOutputActivation(float x) {
    const double xd = x;
    const double arg = -xd * kLnSunOutputBase;
    if (arg < 700.0) {
        const double r = 1.0 / (1.0 + std::exp(arg)) * kSunOutputScale;
        const double m = Margin(xd);
        const float lo = static_cast<float>(r * (1.0 - m));
        if (lo == static_cast<float>(r * (1.0 + m))) return lo;
    }
    return static_cast<float>(SunFinActive(x));
}

}  // namespace ujo
