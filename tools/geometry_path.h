#pragma once
// SVG path data ("d" attribute) to flat polygon rings.
#include <string_view>
#include <vector>

namespace vorn::tools {

struct Point2 {
    double x = 0;
    double y = 0;
};

using Ring = std::vector<Point2>;

// Parses every command of SVG path data (M L H V C S Q T A Z, absolute and
// relative) and returns one ring per subpath, curves flattened so that no
// point of a curve lies farther than `tolerance` from its polyline. Rings are
// open (the closing point is not repeated); subpaths with fewer than three
// distinct points are dropped. Throws std::runtime_error naming the offset of
// malformed data.
std::vector<Ring> parseSvgPath(std::string_view d, double tolerance);

}  // namespace vorn::tools
