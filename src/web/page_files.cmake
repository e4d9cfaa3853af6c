# Completes the page's folder after the program is linked: the licence and the README beside
# the page, the .wasm as a script for a page opened from the disk (where browsers fetch no
# .wasm), and the service worker stamped with a digest of the files it keeps, so that a new
# build replaces what browsers have kept.
# Run with -DPAGE_FOLDER=... -DPAGE_SOURCES=src/web/page -DPROJECT_SOURCES=the repository.
configure_file(${PROJECT_SOURCES}/LICENSE ${PAGE_FOLDER}/LICENSE.txt COPYONLY)
configure_file(${PROJECT_SOURCES}/README.md ${PAGE_FOLDER}/README.txt COPYONLY)

file(READ ${PAGE_FOLDER}/emecalc.wasm wasm HEX)
file(WRITE ${PAGE_FOLDER}/emecalc-wasm.js
  "// emecalc.wasm as hex digits, for the page opened from the disk.\n"
  "window.emecalcWasm = '${wasm}';\n")

set(digests "")
foreach(file index.html emecalc.css page.js moon.js emecalc.js emecalc.wasm icon.svg manifest.webmanifest
    LICENSE.txt)
  file(SHA256 ${PAGE_FOLDER}/${file} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 PAGE_VERSION)
configure_file(${PAGE_SOURCES}/service-worker.js ${PAGE_FOLDER}/service-worker.js @ONLY)
