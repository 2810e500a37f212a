// imagecheck: tells whether a screenshot shows a drawn scene rather than an empty or flat frame.
//   imagecheck FILE.png [--size WxH] [--min-colors N] [--min-spread S]
//              [--dark-in X,Y,W,H,FRACTION] [--color-in X,Y,W,H,RRGGBB,TOLERANCE,FRACTION]
//              (regions with a top-left origin, as image viewers show them)
// Exit code 0 when every check passes; each failed check is printed.
#include <stb/stb_image.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// A pixel rectangle and the share of its pixels that must match, from 0 to 1. The rectangle may
// reach past the image, because the loops that use it clip it.
struct Region {
  int x = 0, y = 0, w = 0, h = 0;
  double fraction = 0;
};

// The weights add up to 1, so white gives 1, black 0 and pure green 0.7152. They are applied to
// the stored channel values directly, without gamma decoding, and thresholds such as 0.35 are on
// that scale.
double Luma(const unsigned char* p) { return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0; }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"imagecheck: is this screenshot a drawn scene?"};
  std::string file, size, dark;
  int minColors = 64;
  double minSpread = 0.05;
  app.add_option("file", file, "PNG file")->required();
  app.add_option("--size", size, "Expected size WxH");
  app.add_option("--min-colors", minColors, "Fewest distinct colours a drawn frame has");
  app.add_option("--min-spread", minSpread, "Smallest standard deviation of brightness (0..1)");
  app.add_option("--dark-in", dark,
                 "X,Y,W,H,FRACTION: at least FRACTION of the region is dark (brightness < 0.35)");
  std::vector<std::string> colorIn;
  app.add_option(
         "--color-in", colorIn,
         "X,Y,W,H,RRGGBB,TOLERANCE,FRACTION: at least FRACTION of the region is within TOLERANCE (0..255 per "
         "channel) of the colour")
      ->take_all();
  CLI11_PARSE(app, argc, argv);

  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so pixel i starts at byte i * 4. `n`
  // receives the file's own channel count.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    std::printf("imagecheck: cannot read '%s': %s\n", file.c_str(), stbi_failure_reason());
    return 2;
  }
  int failures = 0;
  // Records a failed check without stopping, so one run can report several. The count gives exit
  // status 1; an unreadable image or a malformed argument returns 2 instead.
  auto fail = [&](const std::string& m) {
    std::printf("imagecheck: %s: %s\n", file.c_str(), m.c_str());
    ++failures;
  };
  if (!size.empty()) {
    int ew = 0, eh = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &ew, &eh) != 2) return 2;
    if (ew != w || eh != h)
      fail("size " + std::to_string(w) + "x" + std::to_string(h) + ", expected " + size);
  }
  std::set<unsigned> colors;
  double sum = 0, sum2 = 0;
  std::size_t count = static_cast<std::size_t>(w) * h;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = px + i * 4;
    // Packs the three channels into one number, so (255, 128, 0) becomes 0xFF8000 and the set's
    // size is the number of distinct colours. Alpha is left out.
    colors.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    double l = Luma(p);
    sum += l;
    sum2 += l * l;
  }
  double mean = sum / count;
  // Variance as the mean of squares minus the squared mean, which needs a single pass. Half black
  // and half white gives 0.5 - 0.25 = 0.25, a spread of 0.5. On a flat image rounding can push the
  // difference just below zero, and max keeps the square root from giving NaN.
  double spread = std::sqrt(std::max(0.0, sum2 / count - mean * mean));
  std::printf("imagecheck: %s: %dx%d, %zu colours, brightness %.3f +- %.3f\n", file.c_str(), w, h,
              colors.size(), mean, spread);
  if (static_cast<int>(colors.size()) < minColors) {
    fail("only " + std::to_string(colors.size()) + " colours (at least " + std::to_string(minColors) +
         " expected)");
  }
  if (spread < minSpread)
    fail("brightness spread " + std::to_string(spread) + " is below " + std::to_string(minSpread));
  if (!dark.empty()) {
    Region r;
    if (std::sscanf(dark.c_str(), "%d,%d,%d,%d,%lf", &r.x, &r.y, &r.w, &r.h, &r.fraction) != 5) return 2;
    std::size_t inside = 0, darkCount = 0;
    // Clips the region to the image: x = -10 with w = 30 covers columns 0 to 19. The share is
    // taken of the pixels visited, not of w * h.
    for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y) {
      for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
        ++inside;
        if (Luma(px + (static_cast<std::size_t>(y) * w + x) * 4) < 0.35) ++darkCount;
      }
    }
    // A region wholly outside the image has no pixels and scores 0, which avoids a division by
    // zero and fails for a positive FRACTION.
    double got = inside ? static_cast<double>(darkCount) / inside : 0;
    std::printf("imagecheck: %s: %.3f of region %s is dark\n", file.c_str(), got, dark.c_str());
    if (got < r.fraction)
      fail("region " + dark + " is dark only in " + std::to_string(got) + " of its pixels");
  }
  for (const std::string& spec : colorIn) {
    Region r;
    unsigned rgb = 0;
    int tol = 0;
    if (std::sscanf(spec.c_str(), "%d,%d,%d,%d,%x,%d,%lf", &r.x, &r.y, &r.w, &r.h, &rgb, &tol, &r.fraction) !=
        7) {
      return 2;
    }
    // Splits the hex colour into channels: FF8000 gives 255, 128 and 0.
    const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                         static_cast<int>(rgb & 255)};
    std::size_t inside = 0, near = 0;
    for (int y = std::max(0, r.y); y < std::min(h, r.y + r.h); ++y) {
      for (int x = std::max(0, r.x); x < std::min(w, r.x + r.w); ++x) {
        ++inside;
        const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        // Each channel is compared on its own, so one channel out of range rejects the pixel. With
        // a wanted value of 100 and a tolerance of 10, 90 to 110 passes.
        if (std::abs(p[0] - want[0]) <= tol && std::abs(p[1] - want[1]) <= tol &&
            std::abs(p[2] - want[2]) <= tol)
          ++near;
      }
    }
    double got = inside ? static_cast<double>(near) / inside : 0;
    std::printf("imagecheck: %s: %.3f of region %s has the colour\n", file.c_str(), got, spec.c_str());
    if (got < r.fraction)
      fail("region " + spec + " has the colour only in " + std::to_string(got) + " of its pixels");
  }
  stbi_image_free(px);
  return failures ? 1 : 0;
}
