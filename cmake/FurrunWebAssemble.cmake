# Copies the page's files next to the module, with @CACHE_VERSION@ replaced by a hash of everything the
# page fetches: the module's files are fetched under that version (furrun.wasm?v=...), so the offline
# worker can take them from the browser's HTTP cache after the first visit without ever taking an older
# build's (run as a script: cmake -DSRC=web -DOUT=page -P this file).
set(hashes "")
file(GLOB sources ${SRC}/*)
foreach(f ${OUT}/furrun.js ${OUT}/furrun.wasm ${OUT}/furrun.data ${sources})
  file(SHA1 ${f} h)
  string(APPEND hashes ${h})
endforeach()
string(SHA1 version "${hashes}")
string(SUBSTRING ${version} 0 12 version)
foreach(f ${sources})
  get_filename_component(name ${f} NAME)
  file(READ ${f} text)
  string(REPLACE "@CACHE_VERSION@" "${version}" text "${text}")
  file(WRITE ${OUT}/${name} "${text}")
endforeach()
