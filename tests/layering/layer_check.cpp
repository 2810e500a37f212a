// Checks the include rules of a source tree: layer_check ROOT. Prints each include that breaks one,
// as FILE:LINE: rule, and exits with 1 when there is any.
#include <cstdio>

#include "tests/layering/LayerRules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layer_check ROOT\n");
    return 2;
  }
  const auto problems = layering::CheckLayers(argv[1]);
  for (const auto& p : problems) std::printf("%s\n", p.Text().c_str());
  if (!problems.empty()) {
    std::printf("layer_check: %zu include(s) break the folder rules\n", problems.size());
    return 1;
  }
  std::printf("layer_check: every include keeps the folder rules\n");
  return 0;
}
