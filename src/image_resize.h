// Images resized (ZARN_resize_image_with_proportions): resampled in integers, one direction
// after the other, by a plain-C path and, where the processor has them, SSE4.1 and AVX2 paths
// that give exactly the same pixels.
#pragma once

#include <vector>

#include "internal.h"

namespace zarn {

// Resizes `image` to the largest size that fits the box with its proportions kept.
void resize_image(ZARN_Image& image, int box_width, int box_height);

// The resampler's paths. The fastest one that the processor has is used; the tests run each
// of them, and the benchmark measures what each gains.
enum class ResamplePath { plain,
                          sse41,
                          avx2 };
std::vector<ResamplePath> resample_paths();  // those this processor has, plain first
ResamplePath resample_path();                // the one in use
bool use_resample_path(ResamplePath path);   // false (and no change) if the processor lacks it

}  // namespace zarn
