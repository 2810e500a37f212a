// Compiled by the compile.wait_until tests, never linked: the named form must compile and
// `co_await WaitUntil(...)` must not (g++ 12 destroys its temporary lambda twice).
#include <memory>

#include "engine/core/Routine.h"

namespace {

engine::Routine Waits(std::shared_ptr<bool> ready) {
#ifdef WAIT_FORM_TEMPORARY
  co_await engine::WaitUntil([ready] { return *ready; });
#else
  auto isReady = engine::WaitUntil([ready] { return *ready; });
  co_await isReady;
#endif
}

}  // namespace

engine::Routine (*keep)(std::shared_ptr<bool>) = &Waits;
