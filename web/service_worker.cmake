# Writes the page's service worker (service-worker.js.in) into the site:
# the build's version is a hash of every file the page loads, which the
# worker keeps for offline play.
#   cmake -DSITE=<dir> -DTEMPLATE=<file> -DFILES="a;b;..." -P service_worker.cmake
set(sums "")
set(list "'./'")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND sums "${f} ${sum}\n")
  string(APPEND list ", './${f}'")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 VORK_SITE_VERSION)
set(VORK_SITE_FILES ${list})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
