#pragma once

namespace engine {

/// Hands the files written so far to the platform's lasting storage. On the desktop the files already are
/// on disk and this does nothing. In the browser the files live in memory over the page's IndexedDB
/// store: this starts copying them there (it completes after the call returns, within a frame or two;
/// a flush asked for while one runs is done right after it, so the last write always lands).
void FlushToStorage();

}  // namespace engine
