#pragma once

namespace emecalc {

// A position in kilometres along three right-handed axes.
struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

}  // namespace emecalc
