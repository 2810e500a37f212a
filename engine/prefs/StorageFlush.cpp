#include "engine/prefs/StorageFlush.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page mounts the data folder as IDBFS before the game starts (web/shell.js); FS.syncfs(false)
// writes every changed file into IndexedDB in one transaction. Calls are coalesced: at most one runs,
// and one more follows it when anything was written meanwhile. (The body is JavaScript seen through
// the C preprocessor: no arrow functions.)
// clang-format off
EM_JS(void, furrun_flush_storage, (), {
  var s = Module.furrunStorage;
  if (!s) s = Module.furrunStorage = {running: false, again: false, flushes: 0};
  if (s.running) {
    s.again = true;
    return;
  }
  function run() {
    s.running = true;
    s.again = false;
    FS.syncfs(false, function(err) {
      s.running = false;
      if (err) console.warn('furrun: saving to browser storage failed: ' + err);
      else s.flushes++;
      if (s.again) run();
    });
  }
  run();
});
// clang-format on

namespace engine {
void FlushToStorage() { furrun_flush_storage(); }
}  // namespace engine

#else

namespace engine {
void FlushToStorage() {}
}  // namespace engine

#endif
