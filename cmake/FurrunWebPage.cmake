# The game executable as a page: furrun.js, furrun.wasm and furrun.data (the content, the built tables and
# the cut-down font, in the module's file system) next to the page's own files from web/.
set_target_properties(furrun PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/page)
target_link_options(furrun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/tables/src"
  "SHELL:--preload-file ${FURRUN_CONTENT_FROM}@${FURRUN_GENERATED_CONTENT_DIR}"
  "SHELL:--preload-file ${FURRUN_WEB_FONT}@/fonts/ui.ttf")
file(GLOB_RECURSE furrun_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*
  ${FURRUN_CONTENT_FROM}/*)
set_property(TARGET furrun APPEND PROPERTY LINK_DEPENDS ${FURRUN_WEB_FONT} ${furrun_content})

# The page, the web app manifest and the service worker. The worker's cache is named after a hash of
# everything it serves, so a new build replaces the old files on the phone at its next visit.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/web -DOUT=${PROJECT_BINARY_DIR}/page
          -P ${PROJECT_SOURCE_DIR}/cmake/FurrunWebAssemble.cmake
  COMMENT "Assembling the page" VERBATIM)
add_dependencies(web_page furrun)
